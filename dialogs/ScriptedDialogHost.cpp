// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ScriptedDialogHost.h"

#include <utility>

namespace kel {

namespace {

// These labels are what unexpected() lists; a value outside the enum gives an empty label.
QString kindName(FileDialogKind kind) {
    switch (kind) {
    case FileDialogKind::Open:
        return QStringLiteral("open dialog");
    case FileDialogKind::OpenMany:
        return QStringLiteral("multi-file open dialog");
    case FileDialogKind::Save:
        return QStringLiteral("save dialog");
    }
    return {};
}

} // namespace

ScriptedDialogHost::ScriptedDialogHost(QString appTitle) : DialogHost(std::move(appTitle)) {}

void ScriptedDialogHost::willAnswer(MessageAnswer answer) {
    // Fields go in Step's order: kind, confirmed, answer, paths.
    m_script.push_back({StepKind::Question, true, answer, {}});
}

void ScriptedDialogHost::willChooseFiles(const QStringList& paths) {
    // The paths come back as given, whatever kind of file dialog takes the step.
    m_script.push_back({StepKind::FileDialog, true, MessageAnswer::Ok, paths});
}

void ScriptedDialogHost::willCancelFileDialog() {
    m_script.push_back({StepKind::FileDialog, false, MessageAnswer::Cancel, {}});
}

void ScriptedDialogHost::willChooseFolder(const QString& path) {
    // The folder is stored as the only path, which showFolderDialog reads back as the first.
    m_script.push_back({StepKind::FolderDialog, true, MessageAnswer::Ok, {path}});
}

void ScriptedDialogHost::willCancelFolderDialog() {
    m_script.push_back({StepKind::FolderDialog, false, MessageAnswer::Cancel, {}});
}

void ScriptedDialogHost::reset() {
    m_script.clear();
    m_messages.clear();
    m_fileDialogs.clear();
    m_folderDialogs.clear();
    m_unexpected.clear();
}

// Every request is recorded before it is answered; OK-only boxes take no step, so a script lists
// only questions.
MessageAnswer ScriptedDialogHost::showMessage(const MessageRequest& request) {
    m_messages.append(request);
    if (request.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // A missing or mismatched step is answered with Cancel.
    const auto step = take(StepKind::Question, QStringLiteral("question \"%1\"").arg(request.text));
    return step ? step->answer : MessageAnswer::Cancel;
}

std::optional<QStringList> ScriptedDialogHost::showFileDialog(FileDialogKind kind,
                                                              const FileDialogRequest& request) {
    m_fileDialogs.append({kind, request});
    const auto step = take(StepKind::FileDialog, kindName(kind));
    // A cancel step and a mismatched step both give nullopt; only unexpected() tells them apart.
    if (!step || !step->confirmed)
        return std::nullopt;
    return step->paths;
}

std::optional<QString> ScriptedDialogHost::showFolderDialog(const FolderDialogRequest& request) {
    m_folderDialogs.append(request);
    const auto step = take(StepKind::FolderDialog, QStringLiteral("folder dialog"));
    if (!step || !step->confirmed)
        return std::nullopt;
    // value(0) gives an empty string when the step has no path.
    return step->paths.value(0);
}

std::optional<ScriptedDialogHost::Step> ScriptedDialogHost::take(StepKind kind,
                                                                 const QString& call) {
    // Only the front step is looked at, and a mismatch leaves it in place: with a file-dialog step
    // queued, a question is listed as unexpected and the next file dialog still takes that step.
    if (m_script.empty() || m_script.front().kind != kind) {
        m_unexpected.append(call);
        return std::nullopt;
    }
    Step step = std::move(m_script.front());
    m_script.pop_front();
    return step;
}

} // namespace kel
