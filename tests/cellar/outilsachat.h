#pragma once

// Helpers of the purchase tests: a user's choice in a list, the purchase
// typed on page 2, a view that counts the tree rebuilds, a stand-in for the
// rack view.

#include "cellar/cpage2.h"
#include "cellar/rangement.h"
#include "core/vuecave.h"
#include "racks/modes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace Fixture {

// What a list does when the user picks an item in it: the item becomes the
// current one and the list says it was activated.
inline bool Choisit(QComboBox* cb, const QString& texte)
{
    const int i = cb->findText(texte, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0)
        return false;
    cb->setCurrentIndex(i);
    emit cb->activated(i);
    return true;
}

// Types the text into the field, in place of what it held (accents too).
inline void Tape(QLineEdit* e, const QString& texte)
{
    e->clear();
    for (const QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The purchase of the tests, typed on page 2: France, Jura, L'Étoile, 2019.
struct Saisie {
    QString nom = QStringLiteral("Château d'Yquem");
    QString nb = QStringLiteral("6");
    QString montant = QStringLiteral("12.50");
    QString jour = QStringLiteral("5");
    QString mois = QStringLiteral("11");
    QString annee = QStringLiteral("2023");
};

inline bool Remplit(CPage2* p, const Saisie& s)
{
    if (!Choisit(p->m_CbPays, QStringLiteral("FR - FRANCE")) || !Choisit(p->m_CbVin, QStringLiteral("Jura"))
        || !Choisit(p->m_CbAppellation, QStringLiteral("L'Étoile"))
        || !Choisit(p->m_CbMillesime, QStringLiteral("2019")))
        return false;
    Tape(p->m_CbNom->lineEdit(), s.nom);
    Tape(p->m_NbBouteilles, s.nb);
    Tape(p->m_Montant, s.montant);
    Tape(p->m_Jour, s.jour);
    Tape(p->m_Mois, s.mois);
    Tape(p->m_Annee, s.annee);
    return true;
}

inline QStringList Elements(const QComboBox* cb)
{
    QStringList l;
    for (int i = 0; i < cb->count(); ++i)
        l << cb->itemText(i);
    return l;
}

// Takes the place of the view while it lives, counting the tree rebuilds
// and the changes the pages are told of, and passing them on to the real
// view (if any).
class EspionVue : public CVueCave {
public:
    EspionVue() : m_reel(g_CView) { g_CView = this; }
    ~EspionVue() override { g_CView = m_reel; }
    void OnRempliArbreType() override
    {
        ++parType;
        if (m_reel)
            m_reel->OnRempliArbreType();
    }
    void OnRempliArbreAnnee() override
    {
        ++parAnnee;
        if (m_reel)
            m_reel->OnRempliArbreAnnee();
    }
    void OnRempliTableAnnees() override
    {
        if (m_reel)
            m_reel->OnRempliTableAnnees();
    }
    void MajCouleurArbre() override
    {
        if (m_reel)
            m_reel->MajCouleurArbre();
    }
    bool ArbreParAnnee() const override { return m_reel ? m_reel->ArbreParAnnee() : annee; }
    void SuitChangement(Changement c) override
    {
        changements << c;
        if (m_reel)
            m_reel->SuitChangement(c);
    }

    int parType = 0;
    int parAnnee = 0;
    QList<Changement> changements; // what the pages were told, in order
    bool annee = false;            // the radio button when there is no real view

private:
    CVueCave* m_reel;
};

// Records each opening of the rack view instead of running it.
class EspionRangement {
public:
    struct Appel {
        int cle;
        QString mode;
        int nb;
    };
    EspionRangement()
    {
        FixeRangement([this](int cle, ModeRangement mode, int nb) {
            appels.append({cle, Casiers::NomMode(mode), nb});
        });
    }
    ~EspionRangement() { FixeRangement({}); }
    QList<Appel> appels;
};

} // namespace Fixture
