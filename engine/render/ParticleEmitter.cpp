/*
 * Runs a pool of particle objects that are switched on and off instead of being made and destroyed
 * each time. Play checks the settings, fills the pool the first time and primes the timer; Update
 * then ages and moves the live particles and calls Emit for each interval that has passed. An
 * object's active flag is the record of whether its particle is alive, so AliveCount, Update and
 * Emit all read it there.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

bool ParticleEmitter::SettingsMakeSense() const {
    const bool finite = std::isfinite(emitIntervalSeconds) && std::isfinite(lifetimeSeconds) &&
                        std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z) &&
                        std::isfinite(startScale) && std::isfinite(endScale);
    return finite && particleTemplate && maxParticles > 0 && maxParticles <= kMaxParticles &&
           emitIntervalSeconds > 0.0f && lifetimeSeconds > 0.0f;
}

void ParticleEmitter::Play() {
    if (!SettingsMakeSense()) {
        Log::Warning("ParticleEmitter on '" + gameObject()->name() + "': needs a template, 1 to " +
                     std::to_string(kMaxParticles) +
                     " particles and a positive interval and lifetime; it stays off");
        return;
    }
    // The pool keeps the size and template it was filled with: changing maxParticles or
    // particleTemplate later does not reach it.
    if (particles_.empty()) {
        particles_.reserve(static_cast<size_t>(maxParticles));
        for (int i = 0; i < maxParticles; ++i) {
            GameObject* copy = Instantiate(particleTemplate.Get(), transform());
            copy->SetActive(false);
            particles_.push_back({copy, 0.0f, glm::vec3(0.0f)});
        }
    }
    playing_ = true;
    sinceEmitSeconds_ = emitIntervalSeconds; // the first puff goes at once
}

int ParticleEmitter::AliveCount() const {
    return static_cast<int>(std::count_if(
        particles_.begin(), particles_.end(), [](const Particle& p) { return p.object && p.object->activeSelf(); }));
}

void ParticleEmitter::Update() {
    if (particles_.empty()) return;
    const float deltaSeconds = Time::deltaTime();
    for (Particle& particle : particles_) {
        if (!particle.object || !particle.object->activeSelf()) continue;
        particle.ageSeconds += deltaSeconds;
        // Retired before it is moved or scaled, so the age ratio below stays under 1. Growing from
        // 0.5 to 1.5 over 1.5 seconds, an age of 0.75 gives a scale of 1.
        if (particle.ageSeconds >= lifetimeSeconds) {
            particle.object->SetActive(false);
            continue;
        }
        particle.worldPosition += velocity * deltaSeconds;
        Transform* puff = particle.object->transform();
        puff->SetPosition(particle.worldPosition);
        const float scale = startScale + (endScale - startScale) * (particle.ageSeconds / lifetimeSeconds);
        puff->SetLocalScale(glm::vec3(scale));
    }
    if (!playing_) return;
    sinceEmitSeconds_ += deltaSeconds;
    // A long frame sends several: with an interval of 0.25 and 0.625 seconds gathered, two go out
    // and 0.125 carries over. They start at age 0, since the ageing loop has already run this
    // frame.
    while (sinceEmitSeconds_ >= emitIntervalSeconds) {
        sinceEmitSeconds_ -= emitIntervalSeconds;
        Emit();
    }
}

void ParticleEmitter::Emit() {
    // The oldest particle is reused when all are in the air.
    Particle* chosen = nullptr;
    for (Particle& particle : particles_) {
        if (!particle.object) continue;
        if (!particle.object->activeSelf()) {
            chosen = &particle;
            break;
        }
        // Ages matter only until a resting particle turns up; on a tie the one earlier in the pool
        // stays chosen.
        if (!chosen || particle.ageSeconds > chosen->ageSeconds) chosen = &particle;
    }
    if (!chosen) return;
    chosen->ageSeconds = 0.0f;
    chosen->worldPosition = transform()->position();
    chosen->object->SetActive(true);
    chosen->object->transform()->SetPosition(chosen->worldPosition);
    chosen->object->transform()->SetLocalScale(glm::vec3(startScale));
}

} // namespace Engine
