#pragma once
#include "component/find/FindConditionUnit.h"
#include "component/dialogs/OpenDirFormUnit.h"

#include <QObject>
#include <memory>

enum class TDialogType { Open, Save };

// The folder chooser: its window lives with it, so the last folder stays between two uses.
class TOpenDirDialog : public QObject
{
    Q_OBJECT
public:
    explicit TOpenDirDialog(QObject *owner = nullptr);
    ~TOpenDirDialog() override;

    TLanguage Language = GB;
    TDialogType DialogType = TDialogType::Open;
    TDirOpenForm *DirOpenForm() const { return m_form.get(); }

    bool Execute();
    // The chosen folder, trimmed, with a trailing separator.
    void GetDirectory(QString &dir) const;

private:
    std::unique_ptr<TDirOpenForm> m_form;
};

// A folder path with a trailing separator ("/" added unless it ends with "/" or "\").
QString WithTrailingSeparator(const QString &path);
