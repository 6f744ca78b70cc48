#pragma once
// The QML type "FolderPicker" 1.0: the folder dialog of the storage and
// save-path pages and the folder popups. It opens at `folder` (or the
// nearest folder above it that exists), shows folders only, and once the
// user chose one (typed and Return, typed and Choose, or clicked and
// Choose) `folder` is the folder chosen and accepted() follows; Cancel or
// closing the dialog gives rejected(). The dialog does not block: the
// window goes on while it is open. It opens over the middle of the window
// of the page that declares it, within that window.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QFileDialog>

class QWindow;

class FolderPicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
public:
    explicit FolderPicker(QObject* parent = nullptr);
    ~FolderPicker() override;

    static void registerOnQML();

    QString title() const { return mTitle; }
    void setTitle(const QString& title);
    QUrl folder() const { return mFolder; }
    void setFolder(const QUrl& folder);
    bool isVisible() const;
    void setVisible(bool visible);

    Q_INVOKABLE void open();
    Q_INVOKABLE void close();

    // The folder the dialog opens at for `path`: the path when it is a
    // folder, else the nearest folder above it that is, else the home
    // folder.
    static QString startFolder(const QString& path);
    // The dialog while it is open (for tests that drive it); null else.
    QFileDialog* dialog() const { return mDialog; }

signals:
    void titleChanged();
    void folderChanged();
    void visibleChanged();
    void accepted();
    void rejected();

private:
    void finished(int result);
    // The window of the page that declares the picker.
    QWindow* ownerWindow() const;
    void placeOver(QWindow* window);

    QString mTitle;
    QUrl mFolder;
    QPointer<QFileDialog> mDialog;
};
