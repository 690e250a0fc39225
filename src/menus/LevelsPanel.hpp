#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class LevelButton;

// The level list: one button per level in two rows that scroll sideways, with its number,
// lock state and stars. Picking an unlocked level selects it and opens the garage, from
// where it is started.
class LevelsPanel : public Component {
public:
    static inline thread_local LevelsPanel* Instance = nullptr;
    // Width of one column of the list: two levels share a column, one in each row.
    static constexpr float kColumnWidth = 213.0f;
    // The shown name of level n's button is this followed by n + 1 ("LevelButton1").
    static constexpr const char* kButtonName = "LevelButton";

    Weak<SceneObject> Panel;
    // The scroll view's content; the buttons become its children.
    Weak<SceneObject> content;
    // Background of a level with stars / without stars.
    std::string ClearedLevelSprite = "LevelCleared";
    std::string NewLevelSprite = "LevelNew";
    // Number colour of a level with stars / without stars.
    glm::vec4 levelButtonClearedColor{1.0f, 0.85f, 0.2f, 1.0f};
    glm::vec4 levelButtonNewColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool isTopButton = true;
    float rectLeft = 0.0f;
    float rectRight = 0.0f;

    void OpenPanel();
    void Init() { UpdatePanel(); }
    // Builds the list anew from the level catalog and the stored progress.
    void UpdatePanel();
    // Selects the level (counted from 0) and opens the garage.
    void SelectLevel(int levelNumber);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    LevelButton* MakeButton(const std::string& templateName, int levelNumber);
    void ApplyStyle(LevelButton& button, int levelNumber) const;
    void MakePickable(LevelButton& button, int levelNumber);
};

}  // namespace rr
