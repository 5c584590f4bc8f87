// Behind the about dialog's "Tools" section: reads the versions of the tools folder's tools
// (yt-dlp with its age) and runs the controller's update of yt-dlp, reporting its steps while it
// runs and its result in plain words when it ends.
#pragma once

#include "screens/workspace/header/tool_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class ToolUpdates;

class ToolsSectionViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(tessaro::ToolUpdates *toolUpdates READ toolUpdates WRITE setToolUpdates NOTIFY
                   toolUpdatesChanged)
    Q_PROPERTY(tessaro::ToolListModel *tools READ tools CONSTANT)
    Q_PROPERTY(bool checking READ isChecking NOTIFY checkingChanged)
    Q_PROPERTY(bool updating READ isUpdating NOTIFY updatingChanged)
    Q_PROPERTY(QString updateStep READ updateStep NOTIFY updatingChanged)
    Q_PROPERTY(QString updateResult READ updateResult NOTIFY updateResultChanged)
    Q_PROPERTY(bool updateSucceeded READ updateSucceeded NOTIFY updateResultChanged)

public:
    explicit ToolsSectionViewModel(QObject *parent = nullptr);
    ~ToolsSectionViewModel() override;

    [[nodiscard]] ToolUpdates *toolUpdates() const { return m_toolUpdates; }
    // Reads the versions as soon as the controller's tool updates are set.
    void setToolUpdates(ToolUpdates *toolUpdates);

    [[nodiscard]] ToolListModel *tools() const { return m_tools; }
    [[nodiscard]] bool isChecking() const { return m_checking; }
    [[nodiscard]] bool isUpdating() const;
    [[nodiscard]] QString updateStep() const;
    // The last update's result, as the notice shows it; empty before the first one ends.
    [[nodiscard]] QString updateResult() const { return m_updateResult; }
    [[nodiscard]] bool updateSucceeded() const { return m_updateSucceeded; }

    // Reads every tool's version again; a reading under way is superseded.
    Q_INVOKABLE void refresh();
    // Starts (or joins) the update of yt-dlp; the result comes as noticeRequested and
    // updateResult, and the versions are read again.
    Q_INVOKABLE void updateYtDlp();

Q_SIGNALS:
    void toolUpdatesChanged();
    void checkingChanged();
    void updatingChanged();
    void updateResultChanged();
    // A short message for the screen's notice.
    void noticeRequested(const QString &text);

private:
    QCoro::Task<void> readVersions(quint64 generation);
    QCoro::Task<void> awaitUpdate();
    void onToolUpdatesChanged();
    void setChecking(bool checking);

    QPointer<ToolUpdates> m_toolUpdates;
    ToolListModel *m_tools = nullptr;
    bool m_checking = false;
    quint64 m_generation = 0;
    bool m_awaitingUpdate = false;
    bool m_wasUpdating = false;
    QString m_lastStep;
    QString m_updateResult;
    bool m_updateSucceeded = false;
};

} // namespace tessaro
