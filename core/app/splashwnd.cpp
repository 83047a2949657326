#include "core/app/splashwnd.h"

#include "core/db/trace.h"

namespace {
bool g_splashActive = false;
CSplashWnd* g_splash = nullptr;
}

CSplashWnd::CSplashWnd(QWidget* parent) : QWidget(parent) {}

void CSplashWnd::EnableSplashScreen(bool actif) { g_splashActive = actif; }
bool CSplashWnd::SplashActive() { return g_splashActive; }
CSplashWnd* CSplashWnd::Courant() { return g_splash; }

void CSplashWnd::ShowSplashScreen(QWidget*)
{
    EcritTrace("Envoi du Splach");
    // The splash picture comes with the frame's presentation work.
}

void CSplashWnd::HideSplashScreen() {}

bool CSplashWnd::PreTranslateAppMessage(QObject*, QEvent*) { return false; }
