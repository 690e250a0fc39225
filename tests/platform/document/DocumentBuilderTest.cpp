/*
 * Checks how JSON documents become live objects: the text is parsed into a SceneDocument, and
 * DocumentBuilder turns that into objects, components and references, or refuses it with an
 * AssetError. The fixture declares the component types, writes assets into a temporary folder and
 * points the asset root there, then puts the real root back at the end. Tests of good documents
 * build through a real World and inspect the result, while tests of bad ones run the check alone
 * and compare the message. Templates are built straight into a scene with no world around it.
 */
#include <gtest/gtest.h>
#include "platform/render/Texture.hpp"
#include "platform/render/MeshRenderer.hpp"

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/document/ComponentTypes.hpp"
#include "platform/document/DocumentBuilder.hpp"
#include "platform/document/PlatformComponentTypes.hpp"
#include "platform/document/SceneDocument.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/UiPointer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

namespace rr {
namespace {

// A component with the kinds of fields documents set, and an operation and a method.
class Scoreboard : public Component {
public:
    // Shared by all instances and kept between tests, so the fixture sets it back to 0. In
    // contrast, hits belongs to one instance and shows which board a call reached.
    static inline int bumps = 0;
    // The tests leave this key out where an object of the same name should be bound, so renaming
    // the declared field changes which objects are found.
    Weak<Text> scoreText;
    Weak<SceneObject> Panel;
    std::vector<Weak<SceneObject>> lamps;
    int hits = 0;

    void Bump(int by) { bumps += by; }
    void Hit() { ++hits; }

protected:
    // Binding happens on creation, which lets a document call this operation by name alone. Hit is
    // not bound here, so a call to it names its object with "on".
    void OnCreated() override { Operations::Bind("Scoreboard.Bump", this, &Scoreboard::Bump); }
};

// A component that needs what only code can give it.
class Made : public Component {
public:
    // Having no default constructor is the point: the type can be declared, but a document has no
    // way to supply the argument.
    explicit Made(int) {}
};

class DocumentBuilderTest : public ::testing::Test {
protected:
    DocumentBuilderTest() {
        PlatformComponentTypes::Register();
        // The fixture is constructed anew for each test, so these declarations are made repeatedly
        // and must bear it. The strings are the keys documents use.
        ComponentTypes::Declare<Scoreboard>("Scoreboard")
            .Field("scoreText", &Scoreboard::scoreText)
            .Field("Panel", &Scoreboard::Panel)
            .Field("lamps", &Scoreboard::lamps)
            .Field("hits", &Scoreboard::hits)
            .Operation("Bump", &Scoreboard::Bump)
            .Method("Hit", &Scoreboard::Hit);
        // Declared so that using it fails as a type that cannot be placed, not as an unknown one.
        ComponentTypes::Declare<Made>("Made");
        // The folder has to exist before Write, because opening a file stream does not create
        // directories.
        std::filesystem::create_directories(root_ / "ui");
        Write("ui/sprites.json", R"({"sprites": {"Star": {"shape": "star"}}})");
        AssetPaths::SetRoot(root_);
        // Bindings are shared by the whole process, so those made by an earlier test's components
        // are dropped before this one starts.
        Operations::Clear();
        Scoreboard::bumps = 0;
    }
    ~DocumentBuilderTest() override {
        // The world goes first, while the folder and asset root it was built with are still in
        // place.
        world_.reset();
        // The root is a process-wide setting; tests that run later need the real assets again.
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        std::filesystem::remove_all(root_);
    }

    // The path is taken below the temporary root and its folder must already exist. The stream is
    // a temporary, so the file is closed and complete when this returns.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(root_ / file) << text;
    }

    // Builds the document into a live scene of a fresh world.
    Scene& Build(const std::string& json) {
        auto document = SceneDocument::FromJson(nlohmann::json::parse(json), "test.json");
        // The builder is kept in the world, which outlives this call, so it captures its own copy
        // of the document pointer. Assigning world_ ends any earlier world, and scenes returned
        // from it with it.
        world_ = std::make_unique<World>(BuildTable{{"Test", [document](Scene& scene) { DocumentBuilder::BuildScene(document, scene); }}});
        world_->LoadSceneAsync(0);
        // Loading is spread over frames, and the scene pointer is dereferenced right after, so the
        // ticks must be enough to finish the load.
        for (int i = 0; i < 10; ++i) world_->Tick(1.0 / 60.0);
        return *world_->SceneByBuildIndex(0);
    }

    // Runs the check without a world and returns its message. Other kinds of exception, such as a
    // JSON syntax error, pass through and fail the test. The fallback text matches none of the
    // expected messages, so a problem that goes unnoticed fails too.
    std::string ErrorOf(const std::string& json) {
        try {
            DocumentBuilder::Check(*SceneDocument::FromJson(nlohmann::json::parse(json), "bad.json"));
        } catch (const AssetError& e) {
            return e.what();
        }
        return "no error";
    }

    // The process id keeps test programs that run at the same time out of each other's folders.
    std::filesystem::path root_ = std::filesystem::temp_directory_path() / ("rr-doc-" + std::to_string(::getpid()));
    std::unique_ptr<World> world_;
};

TEST_F(DocumentBuilderTest, BuildsTheTreeAndBindsReferencesByNameNearestFirst) {
    // Neither board gives a scoreText key and both have a child of that name, so each must be
    // bound to its own. The lamps are named outright, and Right finds Left although it is a
    // sibling, not a child.
    Scene& scene = Build(R"({
      "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Left", "rect": "stretch", "components": [{"type": "Scoreboard", "lamps": ["Lamp1", "Lamp2"]}],
           "children": [{"name": "scoreText", "rect": {"anchor": [0.5, 1], "pos": [0, -40], "size": [200, 50]},
                         "components": [{"type": "Text", "text": "LEFT", "color": "#ff000080"}]},
                        {"name": "Lamp1", "active": false}, {"name": "Lamp2"}]},
          {"name": "Right", "components": [{"type": "Scoreboard", "Panel": "Left"}],
           "children": [{"name": "scoreText", "components": [{"type": "Text", "text": "RIGHT"}]}]}
        ]}
      ]})");
    auto* left = scene.Find("Left")->GetComponent<Scoreboard>();
    auto* right = scene.Find("Right")->GetComponent<Scoreboard>();
    ASSERT_TRUE(left->scoreText && right->scoreText);
    EXPECT_EQ(left->scoreText->text, "LEFT");
    EXPECT_EQ(right->scoreText->text, "RIGHT");  // its own child, not the first in the scene
    EXPECT_EQ(right->Panel.Get(), scene.Find("Left"));
    EXPECT_FALSE(left->Panel);  // nothing named "Panel": the rule does not apply
    ASSERT_EQ(left->lamps.size(), 2u);
    // The list keeps the document's order, so the first entry is Lamp1. Being inactive does not
    // stop it from being found.
    EXPECT_FALSE(left->lamps[0]->ActiveSelf());
    const auto* rect = scene.Find("Canvas/Left/scoreText")->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchorMin, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0.0f, -40.0f));
    // The fourth pair of the colour is its alpha: hex 80 is 128, which gives 128/255 or about
    // 0.502.
    EXPECT_NEAR(left->scoreText->color.a, 128.0f / 255.0f, 1e-6);
}

TEST_F(DocumentBuilderTest, StylesAndIncludesAddUnderTheObjectsOwnKeys) {
    // The colour name "dark" is defined only in this file's palette, so the dialog gets its colour
    // only if the palette comes along with the object.
    Write("ui/box.json", R"({"objects": [{"name": "Box", "rect": {"size": [300, 200]},
        "components": [{"type": "Image", "color": "dark"}],
        "children": [{"name": "Title", "components": [{"type": "Text", "text": "BOX"}]}]}],
        "palette": {"dark": [0.1, 0.1, 0.1]}})");
    Scene& scene = Build(R"({
      "uses": ["ui/box.json"],
      "styles": {"button": {"rect": {"size": [180, 70]}, "components": [{"type": "Image", "sprite": "Star"}],
                            "children": [{"name": "Text", "rect": "stretch", "components": [{"type": "Text", "fontSize": 30}]}]}},
      "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"include": "ui/box.json", "name": "Dialog", "children": [{"name": "Title", "components": [{"type": "Text", "text": "HELLO"}]}]},
          {"name": "Ok", "style": "button", "rect": {"pos": [10, 20]},
           "children": [{"name": "Text", "components": [{"type": "Text", "text": "OK"}]}]}
        ]}
      ]})");
    SceneObject* dialog = scene.Find("Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Find("Title")->GetComponent<Text>()->text, "HELLO");
    // Children of the same name are merged. The dialog's Title changes the text of the included
    // one from BOX to HELLO, where a plain append would leave two children.
    EXPECT_EQ(dialog->ChildCount(), 1u);
    EXPECT_FLOAT_EQ(dialog->GetComponent<Image>()->color.r, 0.1f);
    SceneObject* ok = scene.Find("Ok");
    EXPECT_EQ(ok->GetComponent<Image>()->sprite, "Star");
    // The rect is merged key by key: the size comes from the style and the position from the
    // object itself, so giving one does not erase the other.
    EXPECT_EQ(ok->GetComponent<RectTransform>()->sizeDelta, glm::vec2(180.0f, 70.0f));
    EXPECT_EQ(ok->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(ok->ChildCount(), 1u);
    EXPECT_EQ(ok->Find("Text")->GetComponent<Text>()->text, "OK");
    // Components of the same type are merged as well. The text is the object's own and the font
    // size is still the style's 30.
    EXPECT_FLOAT_EQ(ok->Find("Text")->GetComponent<Text>()->fontSize, 30.0f);
}

TEST_F(DocumentBuilderTest, ControlsCallOperationsAndMethodsOfNamedObjects) {
    // The click handler takes either a list of calls or a single one, as the toggle's shows. The
    // toggle's call has no arguments of its own; the control's new value is what SetActive
    // receives.
    Scene& scene = Build(R"({
      "objects": [
        {"name": "Board", "components": [{"type": "Scoreboard"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Plus", "rect": {"size": [10, 10]}, "components": [{"type": "Button",
             "onClick": [{"call": "Scoreboard.Bump", "args": [3]}, {"call": "Scoreboard.Hit", "on": "Board"}]}]},
          {"name": "Lamp", "rect": {"size": [10, 10]}},
          {"name": "Switch", "rect": {"size": [10, 10]}, "components": [{"type": "Toggle",
             "onValueChanged": {"call": "SceneObject.SetActive", "on": "Lamp"}}]}
        ]}
      ]})");
    scene.Find("Plus")->GetComponent<Button>()->Click();
    EXPECT_EQ(Scoreboard::bumps, 3);
    EXPECT_EQ(scene.Find("Plus")->GetComponent<Button>()->Calls(),
              (std::vector<std::string>{"Scoreboard.Bump", "Scoreboard.Hit on Board"}));
    EXPECT_EQ(scene.Find("Board")->GetComponent<Scoreboard>()->hits, 1);
    auto* toggle = scene.Find("Switch")->GetComponent<Toggle>();
    // Going through true first makes the following false a real change, whatever value the toggle
    // starts with.
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_FALSE(scene.Find("Lamp")->ActiveSelf());
    toggle->SetIsOn(true);
    EXPECT_TRUE(scene.Find("Lamp")->ActiveSelf());
}

TEST_F(DocumentBuilderTest, AControlValueOfTheWrongKindIsRefusedWithAnErrorLine) {
    // The slider hands over a float where SetActive needs a bool. Building succeeds, and the
    // mismatch shows when a value arrives.
    Scene& scene = Build(R"({
      "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Lamp", "rect": {"size": [10, 10]}},
          {"name": "Dimmer", "rect": {"size": [10, 10]}, "components": [{"type": "Slider",
             "onValueChanged": {"call": "SceneObject.SetActive", "on": "Lamp"}}]}
        ]}
      ]})");
    // Cleared after the build, so the single line counted below can only come from the slider's
    // call.
    Log::Clear();
    scene.Find("Dimmer")->GetComponent<Slider>()->SetValue(0.5f);
    // A lamp that is still active is not proof alone, since 0.5 might have been taken as true; the
    // log line below settles that the call was refused.
    EXPECT_TRUE(scene.Find("Lamp")->ActiveSelf());
    const auto lines = Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "SceneObject.SetActive cannot take 0.500000");
}

TEST_F(DocumentBuilderTest, AButtonSitsOnTheUiLayerAndTakesATapAtItsRect) {
    Scene& scene = Build(R"({
      "objects": [
        {"name": "Board", "components": [{"type": "Scoreboard"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Panel", "rect": "stretch", "components": [{"type": "Image"}], "children": [
            {"name": "Play", "rect": {"anchor": [0.5, 0.5], "size": [200, 80]},
             "components": [{"type": "Image"}, {"type": "Button", "onClick": {"call": "Scoreboard.Bump", "args": [1]}}]}]}]}
      ]})");
    SceneObject* play = scene.Find("Canvas/Panel/Play");
    ASSERT_NE(play, nullptr);
    // The document says nothing about layers, so this one comes from the object's place in the
    // interface.
    EXPECT_EQ(play->Layer(), kUiLayer);
    const Rect rect = *UiLayout::ScreenRect(*play, Input::ScreenSize());
    // Panel has an image stretched over the same point, so the test must prefer the child lying on
    // top of it to the parent.
    EXPECT_EQ(UiPointer::HitTest(*world_, Input::ScreenSize(), rect.Center()), play);
    EXPECT_TRUE(UiPointer::ClickObject(*play));
    EXPECT_EQ(Scoreboard::bumps, 1);
    EXPECT_EQ(play->GetComponent<Button>()->Calls(), std::vector<std::string>{"Scoreboard.Bump"});
}

TEST_F(DocumentBuilderTest, ARendererWearsATextureNamedByItsRecipe) {
    // The fixture makes just the ui folder. A texture is named without folder or ending, so "tiny"
    // leads to textures/tiny.json.
    std::filesystem::create_directories(root_ / "textures");
    Write("textures/tiny.json", R"({"size": 4, "color": [1, 0, 0]})");
    Scene& scene = Build(R"({"objects": [{"name": "Sign", "components": [
        {"type": "MeshRenderer", "shape": "plane", "texture": "tiny", "uvScale": [2, 3]}]}]})");
    const MeshRenderer* shown = scene.Find("Sign")->GetComponent<MeshRenderer>();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->texture, nullptr);
    EXPECT_EQ(shown->texture->Name(), "tiny");
    EXPECT_EQ(shown->uvScale, glm::vec2(2.0f, 3.0f));
}

// A document keeps how its objects are made once it has worked it out: every later build
// makes the same objects, and an entry found broken is refused again each time it is asked for.
TEST_F(DocumentBuilderTest, ADocumentLaidOutOnceBuildsTheSameAgainAndABrokenTemplateFailsEveryTime) {
    // Lamp is in both the style and the template, so the two must merge into one child. Parsing
    // happens outside the try block below, so the broken template has to stay quiet until somebody
    // asks for it.
    const auto document = SceneDocument::FromJson(nlohmann::json::parse(R"({
      "styles": {"lit": {"children": [{"name": "Lamp", "active": false}]}},
      "templates": {"Row": {"style": "lit", "children": [{"name": "Lamp", "tag": "Light"}, {"name": "scoreText"}]},
                    "Broken": {"style": "gone"}},
      "objects": [{"name": "Board", "style": "lit"}]})"), "test.json");
    // A loose scene is enough here, because BuildTemplate fills a root object that the caller has
    // already made.
    Scene stage(Scene::kLooseIndex, "stage");
    for (int i = 0; i < 3; ++i) {
        SceneObject& row = stage.CreateObject("Row");
        DocumentBuilder::BuildTemplate(*document, "Row", row);
        // Two children are the merged Lamp and scoreText. Three would mean that Lamp was added
        // twice, and a number that grows from one round to the next would mean that building
        // changes the stored layout.
        ASSERT_EQ(row.ChildCount(), 2u) << "build " << i;
        const SceneObject* lamp = row.Find("Lamp");
        ASSERT_NE(lamp, nullptr);
        // Inactive comes from the style and the tag from the template, so both halves must survive
        // each rebuild.
        EXPECT_FALSE(lamp->ActiveSelf());
        EXPECT_EQ(lamp->Tag(), "Light");
        EXPECT_NE(row.Find("scoreText"), nullptr);
    }
    for (int i = 0; i < 2; ++i) {
        SceneObject& root = stage.CreateObject("Broken");
        try {
            DocumentBuilder::BuildTemplate(*document, "Broken", root);
            // This records a failure without throwing, so the catch below cannot hide it and the
            // second round still runs.
            ADD_FAILURE() << "a template with a missing style was built, time " << i;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("no style named \"gone\""), std::string::npos) << e.what();
        }
    }
}

TEST_F(DocumentBuilderTest, ProblemsNameTheFileThePathAndWhatIsWrong) {
    struct Case {
        const char* document;
        // A part of the error to look for, not the whole text. Some rows give just the beginning
        // or the file name, which leaves the rest of the wording free.
        const char* message;
    };
    // Paths count from 0, so objects[2].components[0] is the first component of the third object.
    // Most rows break one thing in an otherwise valid document. In the row with three objects,
    // Panel may point to B because any object will do, while scoreText may not because B has no
    // Text.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "colour": 1}]})", "bad.json: objects[0].colour: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Scoreboard", "scoreText": "Nowhere"}]}]})",
         "bad.json: objects[0].components[0].scoreText: no object named \"Nowhere\" near \"A\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Scoreboard", "Panel": "B"}]}, {"name": "B"},
             {"name": "C", "components": [{"type": "Scoreboard", "scoreText": "B"}]}]})",
         "bad.json: objects[2].components[0].scoreText: object \"B\" has no Text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "txt": "hi"}]}]})",
         "bad.json: objects[0].components[0].txt: not a field of Text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "Moon"}]}]})",
         "bad.json: objects[0].components[0].sprite: no sprite named \"Moon\" in ui/sprites.json"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": "Scoreboard.Explode"}]}]})",
         "bad.json: objects[0].components[0].onClick: operation \"Scoreboard.Explode\" is not bound by any component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": {"call": "Scoreboard.Bump", "args": ["x"]}}]}]})",
         "bad.json: objects[0].components[0].onClick.call: Scoreboard.Bump: argument 1 must be an integer, got \"x\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget"}]}]})",
         "bad.json: objects[0].components[0].type: no component type named \"Widget\""},
        {R"({"objects": [{"name": "A", "style": "fancy"}]})", "bad.json: objects[0].style: no style named \"fancy\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Made"}]}]})",
         "bad.json: objects[0].components[0].type: Made cannot be placed by a document"},
        {R"({"objects": [{"rect": "stretch"}]})", "bad.json: objects[0]: an object needs a \"name\""},
        {R"({"objects": [{"name": "A", "rect": {"size": [1, 2, 3]}}]})", "bad.json: objects[0].rect.size"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "color": "#12"}]}]})",
         "bad.json: objects[0].components[0].color: expected a color as #rrggbb or #rrggbbaa"},
        {R"({"objects": [], "screens": []})", "bad.json: screens: unknown field"},
        {R"({"objects": [{"name": "A", "include": "ui/missing.json"}]})", "ui/missing.json"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "texture": "../ui/sprites"}]}]})",
         "bad.json: objects[0].components[0].texture: must name a texture recipe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "texture": "moon"}]}]})",
         "bad.json: objects[0].components[0].texture: no texture \"moon\": textures/moon.json"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.document);
        // The document and the actual message are printed on failure, since all rows share this
        // one line and would otherwise look alike.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.document << "\n  gave: " << error;
    }
}

}  // namespace
}  // namespace rr
