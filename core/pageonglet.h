#pragma once

#include "core/vuecave.h"

#include <QWidget>

// A page of the view's tab sheet. Its contents are made by OnInitDialog the
// first time the sheet shows it, as a property page makes its window.
class CPageOnglet : public QWidget {
    Q_OBJECT
public:
    explicit CPageOnglet(QWidget* parent = nullptr) : QWidget(parent) {}

    // Runs OnInitDialog once; gives its result (true once it has run).
    bool Initialise()
    {
        if (!m_initialisee) {
            m_initialisee = true;
            m_resultat = OnInitDialog();
        }
        return m_resultat;
    }
    bool EstInitialisee() const { return m_initialisee; }
    // Each time the sheet shows the page, after its contents are made.
    virtual void OnSetActive() {}

    // The cellar file was replaced (a restore) or closed: a page that has
    // made its contents shows again what the file holds, or nothing while
    // it is closed.
    virtual void BaseRemplacee() {}

    // After a change the user made elsewhere (another page, a dialog): a
    // page that has made its contents and shows what changed shows what
    // the cellar now holds.
    virtual void SuitChangement(Changement) {}

protected:
    virtual bool OnInitDialog() { return true; }

private:
    bool m_initialisee = false;
    bool m_resultat = false;
};
