#include "engine/platform/EngineContext.h"

namespace Engine {

namespace {
// The innermost living context constructed with the public constructor; null when none is.
EngineContext* g_innermost = nullptr;
}  // namespace

EngineContext::EngineContext() : _previous(g_innermost), _installed(true) {
    g_innermost = this;
}

EngineContext::EngineContext(ProcessTag) {}

EngineContext::~EngineContext() {
    // Still current while its state goes, so a destructor that reaches a facade finds this context.
    DestroyState();
    if (_installed && g_innermost == this) {
        g_innermost = _previous;
    }
}

EngineContext& EngineContext::Current() {
    if (g_innermost != nullptr) {
        return *g_innermost;
    }
    static EngineContext process{ProcessTag{}};
    return process;
}

EngineContext::Use::Use(EngineContext& context) : _previous(g_innermost) {
    g_innermost = &context;
}

EngineContext::Use::~Use() {
    g_innermost = _previous;
}

void EngineContext::DestroyState() {
    // Its owner may have destroyed the sink already: the teardown logs to stderr.
    logSink = nullptr;
    analytics.Reset();
    audio.Reset();
    render.Reset();
    ui.Reset();
    debugDraw.Reset();
    layers.Reset();
    assets.Reset();
    world = nullptr;
    input.Reset();
    vibration.reset();
    preferences.reset();
    files.reset();
    saves.Clear();
    // Last: the services above may still have been writing under it.
    dataLock.Reset();
}

}  // namespace Engine
