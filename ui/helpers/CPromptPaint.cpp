/*
 * Remembers one window and paints it from an asynchronous update; until that runs, a request for
 * another window replaces the remembered one.
 */
#include "ui/helpers/CPromptPaint.h"
#include "host/ui/WindowPaint.h"

CPromptPaint::~CPromptPaint()
{
    cancelPendingUpdate();
}

void CPromptPaint::PaintSoon (juce::Component& changed)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* top = changed.getTopLevelComponent();
    if (top == nullptr || top->getPeer() == nullptr)
        return;
    window = top;
    triggerAsyncUpdate();
}

void CPromptPaint::handleAsyncUpdate()
{
    if (auto* top = window.getComponent())
        PaintWindowNow (*top);
}
