#include "core/app/mainframe.h"

#include "core/app/splashwnd.h"
#include "core/app/tonnelixview.h"
#include "core/icones.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("CMainFrame"));
    // The document's name, then the program's title.
    setWindowTitle(QStringLiteral("Cave - Tonnelix"));
    setWindowIcon(Icone(110));
    m_vue = new CTonnelixView(this);
    setCentralWidget(m_vue);
}

bool CMainFrame::OnCreate()
{
    CSplashWnd::ShowSplashScreen(this);
    return true;
}
