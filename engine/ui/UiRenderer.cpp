#include "engine/ui/UiRenderer.h"

namespace Engine {

void UiRenderer::Build(const World&, UiDrawList& list) {
    list.Clear();
}

}  // namespace Engine
