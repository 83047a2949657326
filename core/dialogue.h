#pragma once

#include <QDialog>

// The base of the program's dialogs: the one place that gives a dialog its
// owner and runs its start-up.
//
// The owner is the window of the widget that opens the dialog: the frame
// for a page or the frame itself, the dialog for a dialog (never the splash
// window, which goes away on a timer). The window manager then keeps the
// dialog over that window and centres it there.
//
// The start-up (OnInitDialog) runs once, before the dialog first shows
// (exec, show or open), or when Initialise asks for it. A start-up may end
// the dialog (accept, reject, done) when there is nothing to show: the
// dialog then never shows, and exec gives that result at once. A dialog
// made with SiEchec::Ferme is ended so (rejected) when its start-up gives
// false; any other opens with what its start-up could fill.
class CDialogue : public QDialog {
    Q_OBJECT
public:
    // What a start-up that gives false does to the dialog.
    enum class SiEchec { Ouvre, Ferme };

    // The owner of a window opened from this widget: its window, or the
    // splash window's owner; none for none. For the windows made elsewhere
    // (Qt's print dialogs).
    static QWidget* Proprietaire(QWidget* ouvreur);

    // Runs OnInitDialog once; gives its result.
    bool Initialise();

    int exec() override;
    void setVisible(bool visible) override;
    void done(int resultat) override;

protected:
    explicit CDialogue(QWidget* ouvreur, SiEchec siEchec = SiEchec::Ouvre, Qt::WindowFlags f = {});

    // The dialog's start-up: fills its controls; false when it could not.
    virtual bool OnInitDialog() { return true; }
    // Whether the start-up ended the dialog.
    bool FermeAuDemarrage() const { return m_fermeAuDemarrage; }

private:
    SiEchec m_siEchec;
    bool m_initialise = false;
    bool m_resultat = false;
    bool m_demarrage = false; // OnInitDialog is running
    bool m_fermeAuDemarrage = false;
};
