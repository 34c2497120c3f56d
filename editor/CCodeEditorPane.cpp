/*
 * Passes editor calls on to the document and the editor component, and reloads the text when its
 * file changes on disk. Most calls do nothing or return a default while editorComponent is null.
 * For the file, a one-second timer compares the modification time with lastKnownModificationTime;
 * a newer stamp stops the timer and sends an action message. The listener callback then marks a
 * reload as pending, and ReloadExternallyChangedFile decides whether to replace the text before it
 * moves the baseline and restarts the timer.
 */
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"
#include "editor/CCodeEditor.h"

namespace
{
const char* const fileUpdatedMessage = "FILE_UPDATED_EXTERNALLY";
constexpr int watchIntervalMs = 1000;

// Only an existing file, named by a full path, is watched.
bool WatchedFileExists (const juce::String& path)
{
    // The path tests come first because juce::File expects an absolute path and asserts on a
    // relative one in debug builds.
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}

bool HasTaggedLines (const COmbrixCodeDocument& document)
{
    for (int i = 0; i < document.getNumLines(); ++i)
        if (auto* line = document.GetLineRecord (i); line != nullptr && line->IsTagged())
            return true;
    return false;
}

bool AskInAMessageBox (const juce::File& file, juce::Component* associated)
{
    // Blocks until answered; true means the reload button. The name goes in after translation, so
    // each language can place %file% where it likes.
    return juce::AlertWindow::showOkCancelBox (
        juce::MessageBoxIconType::QuestionIcon, Translate ("source.changed.on.disk"),
        Translate ("source.changed.on.disk.question").replace ("%file%", file.getFullPathName()),
        Translate ("reload"), Translate ("keep.my.edits"), associated);
}
} // namespace

//==============================================================================
int CCodeEditor::InsertLine (juce::String text, int lineIndex, bool readOnly, juce::ValueTree lineProperties)
{
    return document.InsertLine (std::move (text), lineIndex, readOnly, std::move (lineProperties), true);
}

void CCodeEditor::InsertBlankLines (int count, int lineIndex, bool readOnly, const juce::ValueTree& lineProperties)
{
    document.InsertBlankLines (count, lineIndex, readOnly, lineProperties);
}

int CCodeEditor::FindLineWithProperty (const juce::Identifier& name, const juce::var& value, int endLine) const
{
    return document.FindLineWithProperty (name, value, endLine);
}

//==============================================================================
void CCodeEditor::SetFontHeight (float height)
{
    // Heights outside 4 to 100 are ignored, not clamped: 101 leaves the font as it was, while 100
    // is applied.
    if (editorComponent == nullptr || height < 4.0f || height > 100.0f)
        return;
    editorComponent->setFont (editorComponent->getFont().withHeight (height));
}

void CCodeEditor::SetFontName (const juce::String& typefaceName)
{
    if (editorComponent == nullptr || typefaceName.isEmpty())
        return;
    auto font = editorComponent->getFont();
    // This changes a local copy, so the height and style stay but nothing shows until setFont
    // hands it back.
    font.setTypefaceName (typefaceName);
    editorComponent->setFont (font);
}

void CCodeEditor::SetSearchText (const juce::String& text)
{
    // The document gets the text even without a component, with a tab width of 3 in place of its
    // own.
    document.SetSearchText (text, editorComponent != nullptr ? document.GetTabSize() : 3);
    if (editorComponent == nullptr)
        return;
    // An empty text moves nowhere, but the repaint below still runs so that old highlights
    // disappear.
    if (text.isNotEmpty())
        editorComponent->GoToNextSearchHit (true, true);
    editorComponent->repaint();
}

void CCodeEditor::ClearSearchText()
{
    document.SetSearchText ({}, editorComponent != nullptr ? document.GetTabSize() : 3);
    if (editorComponent != nullptr)
        editorComponent->repaint();
}

void CCodeEditor::ScrollToLine (int lineIndex)
{
    if (editorComponent != nullptr)
        editorComponent->ScrollToShowLine (lineIndex);
}

void CCodeEditor::GoToLine (int lineIndex)
{
    if (editorComponent != nullptr)
        editorComponent->GoToLine (lineIndex);
}

int CCodeEditor::GetFirstVisibleLine() const
{
    return editorComponent != nullptr ? editorComponent->getFirstLineOnScreen() : 0;
}

bool CCodeEditor::LineIsSwitchLabel (int lineIndex, const juce::OwnedArray<CodeEditorLine>* tokenLines) const
{
    return editorComponent != nullptr && editorComponent->LineIsSwitchLabel (lineIndex, tokenLines);
}

//==============================================================================
void CCodeEditor::WriteCodeEditorLineInfo (juce::ValueTree& tree)
{
    document.WriteLineInfo (tree);
}

void CCodeEditor::ScrollCodeEditorTo (int line, int column, bool moveCaret)
{
    if (editorComponent == nullptr)
        return;
    // With 10 lines, 50 becomes 9 and -2 becomes 0. The inner jmax keeps the upper limit at 0 for
    // an empty document, where it would be -1.
    line = juce::jlimit (0, juce::jmax (0, document.getNumLines() - 1), line);
    column = juce::jmax (0, column);
    // The caret first: its move scrolls only as far as it needs to be seen,
    // and the scroll then puts the asked place at the top left.
    if (moveCaret)
        editorComponent->moveCaretTo (COmbrixCodeDocument::Position (document, line, column), false);
    editorComponent->scrollToLine (line);
    editorComponent->scrollToColumn (column);
}

bool CCodeEditor::GetCodeEditorUsesTabs()
{
    return editorComponent != nullptr && ! editorComponent->areSpacesInsertedForTabs();
}

int CCodeEditor::GetCodeEditorTabSize()
{
    return editorComponent != nullptr ? document.GetTabSize() : 3;
}

//==============================================================================
void CCodeEditor::SetWatchedFile (const juce::String& path)
{
    watchedFile = path;
    // The baseline is the present time, not the file's stamp, so changes made before this call are
    // not announced.
    lastKnownModificationTime = juce::Time::currentTimeMillis();
    if (WatchedFileExists (watchedFile))
        startTimer (watchIntervalMs);
    else
        stopTimer();
}

// Switching on keeps the old baseline, so a change made while watching was off is announced at the
// next look.
void CCodeEditor::SetFileWatching (bool on)
{
    if (! on)
        stopTimer();
    else if (WatchedFileExists (watchedFile))
        startTimer (watchIntervalMs);
}

juce::int64 CCodeEditor::SuspendFileWatching()
{
    // Stopping the timer is not enough, since a change message may already be under way. The flag
    // makes ReloadExternallyChangedFile return early, with reloadPending still set for a later
    // call.
    watchingSuspended = true;
    stopTimer();
    lastKnownModificationTime = juce::Time::currentTimeMillis();
    return lastKnownModificationTime;
}

void CCodeEditor::ResumeFileWatching()
{
    // Whatever was written during the suspension counts as known: a file stamped before this
    // moment is not announced.
    lastKnownModificationTime = juce::Time::currentTimeMillis();
    if (WatchedFileExists (watchedFile))
        startTimer (watchIntervalMs);
    watchingSuspended = false;
}

void CCodeEditor::timerCallback()
{
    if (watchingSuspended)
        return;

    if (! GetAutoUpdateExternalSource())
    {
        // Once stopped here, the timer does not notice the option being turned on again; a call
        // that starts watching is needed.
        stopTimer();
        return;
    }

    if (! WatchedFileExists (watchedFile))
    {
        stopTimer();
        return;
    }

    const juce::int64 modified = juce::File (watchedFile).getLastModificationTime().toMilliseconds();
    ++fileWatchLooks;
    if (modified > lastKnownModificationTime)
    {
        // One change gives one message: looking stops here until ReloadExternallyChangedFile has
        // dealt with it.
        stopTimer();
        lastKnownModificationTime = modified;
        sendActionMessage (fileUpdatedMessage);
    }
}

void CCodeEditor::actionListenerCallback (const juce::String& message)
{
    if (message != fileUpdatedMessage)
        return;
    reloadPending = true;
    ReloadExternallyChangedFile();
}


void CCodeEditor::ReloadExternallyChangedFile()
{
    if (! reloadPending || watchingSuspended)
        return;
    // Cleared before the question below, so a second call while the box is open returns at the
    // first test.
    reloadPending = false;

    if (! WatchedFileExists (watchedFile))
        return;

    const juce::File file (watchedFile);

    // Replacing the text wholesale would drop the generated lines' tags and
    // flags; such a source is taken in again by its markers, not here.
    bool replace = ! HasTaggedLines (document);
    if (! replace)
        LogLine ("CCodeEditor: not reloading tagged source " + file.getFullPathName());

    // Unsaved edits are never thrown away without the author's consent.
    if (replace && document.hasChangedSinceSavePoint())
        replace = askToReload ? askToReload (file) : AskInAMessageBox (file, this);

    // Reached with true for an untagged document that has no unsaved edits, or whose edits the
    // user agreed to lose.
    if (replace)
        ReplaceAllText (file.loadFileAsString(), false);

    // A declined or refused change is not announced again; the next one is.
    // A file stamped in the future (another machine's clock) would otherwise
    // be announced again every second.
    lastKnownModificationTime = juce::jmax (juce::Time::currentTimeMillis(), file.getLastModificationTime().toMilliseconds());
    // Needed after a refusal as well, because timerCallback stopped the timer before it sent the
    // message.
    startTimer (watchIntervalMs);
}
