#pragma once

#include <QPixmap>
#include <QWidget>

class QEvent;

// The picture shown while the program starts. It goes away by itself after
// 750 ms (once the event loop runs) or at the first key or mouse press, which
// it swallows.
class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    enum { DelaiMs = 750 };
    // How long it shows: DelaiMs, or the milliseconds (up to a minute) that
    // the environment variable TONNELIX_DELAI_SPLASH gives, for the tests
    // that look at it under a window manager.
    static int Delai();

    ~CSplashWnd() override;

    static void EnableSplashScreen(bool actif);
    // Shows the splash over the parent (nothing when disabled or already shown).
    static void ShowSplashScreen(QWidget* parent);
    static void HideSplashScreen();
    // True when the event was a key or mouse press that hid the splash
    // (the press is then swallowed).
    static bool PreTranslateAppMessage(QObject* cible, QEvent* e);
    // The splash window now shown, or null.
    static CSplashWnd* Courant();

    // The splash picture, drawn by the program (520 x 317).
    static QPixmap Image();
    // The face of the program's title in its pictures.
    static QFont PoliceTitre(int pixels);

protected:
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    CSplashWnd(QWidget* parent, const QPixmap& image);

    QPixmap m_image;
    int m_timer = 0;
};
