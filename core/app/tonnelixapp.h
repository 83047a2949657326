#pragma once

#include "core/app/tonnelixdoc.h"
#include "core/services/boites.h"

#include <QObject>
#include <QStringList>
#include <memory>

class CMainFrame;

// The application object: settings location, trace switch, the document,
// the main frame and its view. Made once the QApplication exists.
class CTonnelixApp : public QObject {
    Q_OBJECT
public:
    CTonnelixApp();
    ~CTonnelixApp() override;

    // The start-up sequence with the program's command line; false when the
    // program must end at once.
    bool InitInstance(const QStringList& arguments);
    CMainFrame* Frame() const { return m_frame.get(); }

    // The splash switch of a command line: a start for embedding or
    // automation shows no splash.
    static bool AfficheSplash(const QStringList& arguments);

protected:
    // Offers key and mouse presses to the splash window first.
    bool eventFilter(QObject* cible, QEvent* e) override;

private:
    CTonnelixDoc m_doc;
    // After each dialog the window under it has the keyboard again.
    Boites::GardeClavier m_clavier;
    std::unique_ptr<CMainFrame> m_frame;
};
