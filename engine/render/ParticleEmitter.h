#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace Engine {

// A small particle effect: while playing it sends a copy of particleTemplate off from its own
// position every emitIntervalSeconds. A particle drifts at velocity in world space (it stays
// behind when the emitter moves on) and grows from startScale to endScale over its life. The
// copies are made once, on the first Play, and reused; they are the emitter's children.
class ParticleEmitter final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "ParticleEmitter";
    static constexpr int kMaxParticles = 64;

    Ref<GameObject> particleTemplate;
    int maxParticles = 8;
    float emitIntervalSeconds = 0.25f;
    float lifetimeSeconds = 1.5f;
    glm::vec3 velocity{0.0f, 0.3f, 0.0f}; // world units per second
    float startScale = 0.5f;
    float endScale = 1.5f;

    // Starts sending particles; reports and stays still when the settings make no sense.
    void Play();
    // Sends no more; those on their way live out their lives.
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // Particles alive now.
    int AliveCount() const;

    // Every frame: moves, grows and retires live particles, then sends new ones when due.
    void Update() override;

    static void Reflect(TypeBuilder<ParticleEmitter>& type) {
        using P = ParticleEmitter;
        type.Field("particleTemplate", &P::particleTemplate)
            .Field("maxParticles", &P::maxParticles)
            .Field("emitIntervalSeconds", &P::emitIntervalSeconds)
            .Field("lifetimeSeconds", &P::lifetimeSeconds)
            .Field("velocity", &P::velocity)
            .Field("startScale", &P::startScale)
            .Field("endScale", &P::endScale);
    }

private:
    struct Particle {
        Ref<GameObject> object;
        float ageSeconds = 0.0f;
        glm::vec3 worldPosition{0.0f}; // kept here: as a child it would otherwise follow the emitter
    };
    bool SettingsMakeSense() const;
    void Emit();

    std::vector<Particle> particles_;
    float sinceEmitSeconds_ = 0.0f;
    bool playing_ = false;
};

} // namespace Engine
