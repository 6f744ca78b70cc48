/*
 * Runs one folder dialog at a time, with mDialog as the shared state: non-null means a dialog
 * exists. open builds the dialog, places it over the owner window and shows it; setVisible merely
 * forwards to open and close. Accepting or rejecting the dialog leads to finished, which clears
 * mDialog, stores the choice and emits accepted or rejected.
 */
#include "scene/FolderPicker.h"

#include "foundation/Log.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>

FolderPicker::FolderPicker(QObject* parent)
    : QObject(parent)
{
}

FolderPicker::~FolderPicker()
{
    // The dialog has no parent, so nothing else would delete it if the picker goes away while it
    // is open.
    if (mDialog)
        mDialog->deleteLater();
}

void FolderPicker::registerOnQML()
{
    qmlRegisterType<FolderPicker>("FolderPicker", 1, 0, "FolderPicker");
}

void FolderPicker::setTitle(const QString& title)
{
    if (title == mTitle)
        return;
    mTitle = title;
    if (mDialog)
        mDialog->setWindowTitle(title);
    emit titleChanged();
}

void FolderPicker::setFolder(const QUrl& folder)
{
    if (folder == mFolder)
        return;
    mFolder = folder;
    emit folderChanged();
}

bool FolderPicker::isVisible() const
{
    return mDialog && mDialog->isVisible();
}

void FolderPicker::setVisible(bool visible)
{
    if (visible)
        open();
    else
        close();
}

// Climbs one level at a time: for /home/a/x/y where only /home/a exists, it tries /home/a/x and
// then returns /home/a. An empty or relative path skips the loop and gives the home folder.
QString FolderPicker::startFolder(const QString& path)
{
    QString candidate = QDir::cleanPath(path);
    while (!candidate.isEmpty() && QDir::isAbsolutePath(candidate)) {
        if (QFileInfo(candidate).isDir())
            return candidate;
        const QString parent = QFileInfo(candidate).path();
        // The parent of the root is the root itself, so without this check the loop could not end
        // there.
        if (parent == candidate)
            break;
        candidate = parent;
    }
    return QDir::homePath();
}

void FolderPicker::open()
{
    if (mDialog) {
        mDialog->raise();
        mDialog->activateWindow();
        return;
    }
    // The dialog is a widget: only a program with a widget application
    // can show one (the program is one; a QML test runner may not be).
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        LOG_PRINT(LOG_WARN, "no widget application, the folder dialog cannot open");
        // The page gets its answer here too, as if the user had cancelled.
        emit rejected();
        return;
    }
    const QString start = startFolder(mFolder.isLocalFile() ? mFolder.toLocalFile() : mFolder.toString());
    LOG_PRINT(LOG_INFO, "folder dialog opens at %s", qPrintable(start));
    mDialog = new QFileDialog(nullptr, mTitle, start);
    // Closing deletes the dialog; mDialog is a QPointer and so becomes null instead of dangling.
    mDialog->setAttribute(Qt::WA_DeleteOnClose);
    mDialog->setFileMode(QFileDialog::Directory);
    mDialog->setOption(QFileDialog::ShowDirsOnly, true);
    mDialog->setAcceptMode(QFileDialog::AcceptOpen);
    connect(mDialog, &QFileDialog::finished, this, &FolderPicker::finished);
    placeOver(ownerWindow());
    mDialog->open();
    emit visibleChanged();
}

QWindow* FolderPicker::ownerWindow() const
{
    // The page that declares the picker is its parent.
    for (QObject* o = parent(); o; o = o->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(o); item && item->window())
            return item->window();
        if (auto* window = qobject_cast<QWindow*>(o))
            return window;
    }
    return QGuiApplication::focusWindow();
}

void FolderPicker::placeOver(QWindow* window)
{
    if (!window || !mDialog)
        return;
    // A dialog of the window: it stays above it, and it opens over its
    // middle, no larger than the window, so none of it lies outside.
    mDialog->winId();
    if (mDialog->windowHandle())
        mDialog->windowHandle()->setTransientParent(window);
    const QRect area = window->geometry();
    const QSize wanted = mDialog->sizeHint().expandedTo(mDialog->minimumSizeHint());
    // A 1000 x 600 window limits the dialog to 960 x 560, but the dialog's own minimum size wins
    // over that limit.
    const QSize size = wanted.boundedTo(area.size() - QSize(40, 40)).expandedTo(mDialog->minimumSize());
    mDialog->resize(size);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(area.center());
    mDialog->move(placed.topLeft());
}

void FolderPicker::close()
{
    // Goes through finished like a cancel by the user, so rejected is emitted.
    if (mDialog)
        mDialog->reject();
}

void FolderPicker::finished(int result)
{
    QFileDialog* dialog = mDialog;
    // Cleared before any signal, so handlers see the picker as not visible and may call open again
    // for a new dialog.
    mDialog = nullptr;
    const QStringList chosen = dialog ? dialog->selectedFiles() : QStringList();
    emit visibleChanged();
    if (result != QDialog::Accepted || chosen.isEmpty()) {
        LOG_PRINT(LOG_INFO, "folder dialog closed without a choice");
        emit rejected();
        return;
    }
    LOG_PRINT(LOG_INFO, "folder chosen: %s", qPrintable(chosen.first()));
    // The folder is set first, so a handler of accepted reads the new value. Choosing the same
    // folder again gives accepted without folderChanged.
    setFolder(QUrl::fromLocalFile(chosen.first()));
    emit accepted();
}
