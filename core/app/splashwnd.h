#pragma once

#include <QWidget>

class QEvent;

// The picture shown while the program starts.
class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static void EnableSplashScreen(bool actif);
    static bool SplashActive();
    static void ShowSplashScreen(QWidget* parent);
    static void HideSplashScreen();
    // True when the event was a key or mouse press that hid the splash
    // (the press is then swallowed).
    static bool PreTranslateAppMessage(QObject* cible, QEvent* e);
    // The splash window now shown, or null.
    static CSplashWnd* Courant();

private:
    explicit CSplashWnd(QWidget* parent);
};
