#pragma once
#include "platform/FileCopy.h"

#include <functional>

namespace platform {

// While alive, copies report to this recorder instead of a dialog.
class CopyProgressRecorder : public CopyProgressService
{
public:
    std::unique_ptr<CopyProgress> create(QWidget *) override { return std::make_unique<Progress>(*this); }

    QString title;
    qint64 totalFiles = -1;
    qint64 totalBytes = -1;
    qint64 filesDone = 0;
    qint64 bytesDone = 0;
    int begun = 0;
    int ended = 0;
    int updates = 0;
    // When >= 0, update number cancelAfter (counting from 0) reports a cancel.
    int cancelAfter = -1;
    // Called at every update with the file in hand, for tests that act mid-copy.
    std::function<void(const QString &currentFile)> onUpdate;

private:
    class Progress : public CopyProgress
    {
    public:
        explicit Progress(CopyProgressRecorder &r) : m_r(r) {}
        void begin(const QString &title, qint64 totalFiles, qint64 totalBytes) override
        {
            m_r.title = title;
            m_r.totalFiles = totalFiles;
            m_r.totalBytes = totalBytes;
            ++m_r.begun;
        }
        bool update(const QString &currentFile, qint64 filesDone, qint64 bytesDone) override
        {
            m_r.filesDone = filesDone;
            m_r.bytesDone = bytesDone;
            if (m_r.onUpdate)
                m_r.onUpdate(currentFile);
            return m_r.updates++ != m_r.cancelAfter;
        }
        void end() override { ++m_r.ended; }

    private:
        CopyProgressRecorder &m_r;
    };

    SwappedIn<CopyProgressService> m_swap{*this};
};

} // namespace platform
