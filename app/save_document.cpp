#include "app/save_document.h"

#include "mapgen/document_writer.h"
#include "util/atomic_file_writer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScopeGuard>

namespace app {

namespace {

// The progress bar counts in tenths of a percent, as Qt's bar counts in int.
constexpr int ProgressSteps = 1000;
// A save done sooner than this shows no progress box.
constexpr int ProgressDelayMs = 500;

int StepOf(std::uint64_t written, std::uint64_t total) {
    return total == 0 ? ProgressSteps
                      : static_cast<int>(written * ProgressSteps / std::max(total, written));
}

} // namespace

bool SaveDocument(const mapgen::MapDocument& document, const std::string& path, QWidget* parent,
                  const std::function<bool()>& stopped) {
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    const auto leaveBusy = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });

    QProgressDialog progress(QStringLiteral("Saving the document..."), QStringLiteral("Cancel"), 0,
                             ProgressSteps, parent);
    progress.setObjectName(QStringLiteral("dlgSaveProgress"));
    progress.setWindowTitle(QStringLiteral("Save File"));
    auto* bar = new QProgressBar(&progress);
    bar->setRange(0, ProgressSteps);
    bar->setAccessibleName(QStringLiteral("Save progress"));
    bar->setAccessibleDescription(QStringLiteral("How much of the document is written"));
    progress.setBar(bar); // the box owns it
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ProgressDelayMs);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);

    const std::uint64_t total = document.textSize();
    std::uint64_t written = 0;
    util::AtomicFileWriter file(path);
    // Between bands the window is kept painted.
    mapgen::DocumentWriter writer(document, {}, file.pieceBytes());
    const auto sink = [&](std::string_view piece) {
        file.write(piece);
        written += piece.size();
    };
    while (writer.writeNext(sink)) {
        progress.setValue(StepOf(written, total));
        // Until the box is up, the window is only repainted: a click meant for it waits until the
        // save is over, as the box would have taken it.
        QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
        if (progress.wasCanceled() || (stopped && stopped())) {
            // The writer removes its temporary file; the target was never touched.
            return false;
        }
    }
    file.commit();
    return true;
}

} // namespace app
