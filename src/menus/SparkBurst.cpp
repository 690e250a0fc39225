/*
 * Restarts both particle systems, skipping a dead one, with one shared fade.
 */
#include "menus/SparkBurst.hpp"

#include "platform/effects/ParticleSystem.hpp"

namespace rr {

void SparkBurst::Play(const Weak<ParticleSystem>& first, const Weak<ParticleSystem>& second, glm::vec4 color) {
    const glm::vec3 rgb{color.r, color.g, color.b};
    // Both colour keys are equal and only alpha falls, 1 to 0; color.a is ignored.
    const Gradient fade({{0.0f, rgb}, {1.0f, rgb}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    for (const Weak<ParticleSystem>* system : {&first, &second}) {
        if (ParticleSystem* p = system->Get()) {
            p->Play();
            p->colorOverLifetime = fade;
        }
    }
}

}  // namespace rr
