// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/DialogHost.h"

#include <QList>
#include <deque>

namespace kel {

// A host for tests: answers from a script, records every request and never
// shows a window. OK-only message boxes need no script. A question, file
// or folder dialog takes the next step of the script; when that step is of
// another kind, or the script is empty, the call is listed in unexpected()
// and answered with Cancel.
class ScriptedDialogHost final : public DialogHost {
public:
    struct FileDialogCall {
        FileDialogKind kind;
        FileDialogRequest request;
    };

    explicit ScriptedDialogHost(QString appTitle);

    void willAnswer(MessageAnswer answer);
    // The next file dialog returns these paths (one for open and save).
    void willChooseFiles(const QStringList& paths);
    void willChooseFile(const QString& path) { willChooseFiles({path}); }
    void willCancelFileDialog();
    void willChooseFolder(const QString& path);
    void willCancelFolderDialog();

    const QList<MessageRequest>& messages() const { return m_messages; }
    const QList<FileDialogCall>& fileDialogs() const { return m_fileDialogs; }
    const QList<FolderDialogRequest>& folderDialogs() const { return m_folderDialogs; }
    const QStringList& unexpected() const { return m_unexpected; }
    qsizetype pendingSteps() const { return qsizetype(m_script.size()); }
    // Forgets the script and everything recorded.
    void reset();

protected:
    MessageAnswer showMessage(const MessageRequest& request) override;
    std::optional<QStringList> showFileDialog(FileDialogKind kind,
                                              const FileDialogRequest& request) override;
    std::optional<QString> showFolderDialog(const FolderDialogRequest& request) override;

private:
    enum class StepKind { Question, FileDialog, FolderDialog };
    struct Step {
        StepKind kind;
        bool confirmed = false;
        MessageAnswer answer = MessageAnswer::Cancel;
        QStringList paths;
    };

    std::optional<Step> take(StepKind kind, const QString& call);

    std::deque<Step> m_script;
    QList<MessageRequest> m_messages;
    QList<FileDialogCall> m_fileDialogs;
    QList<FolderDialogRequest> m_folderDialogs;
    QStringList m_unexpected;
};

} // namespace kel
