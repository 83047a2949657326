/*
 * Base of the two rack dialogs. The constructor builds the shared buttons, size lists, rack list
 * and grid, and wires their signals. Subclasses supply the rack-change and fill handlers and lay
 * the widgets out with LigneDesListes, EntreeLegende and OrdreTabulation. The size lists drive the
 * grid's column and row counts, and AfficheTailleStockee and EnregistreTaille move a rack's size
 * between the settings and those lists.
 */
#include "cellar/racks/dialoguegrille.h"

#include "cellar/racks/placement.h"
#include "core/services/boites.h"
#include "core/services/profil.h"
#include "core/services/trace.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

CDialogueGrille::CDialogueGrille(QWidget* parent, const QString& texteFermer) : CDialogue(parent)
{
    m_BEnregistrer = new QPushButton(QStringLiteral("Enregistrer"), this);
    // Only the close button is connected here; the save button gets its action elsewhere.
    m_BEnregistrer->setObjectName(QStringLiteral("IDOK"));
    m_BEnregistrer->setDefault(true);
    m_BFermer = new QPushButton(texteFermer, this);
    m_BFermer->setObjectName(QStringLiteral("IDCANCEL"));
    connect(m_BFermer, &QPushButton::clicked, this, &QDialog::reject);
    m_CbColonne = new QComboBox(this);
    m_CbColonne->setObjectName(QStringLiteral("m_CbColonne"));
    Casier::RempliListeCotes(m_CbColonne);
    m_CbRangee = new QComboBox(this);
    m_CbRangee->setObjectName(QStringLiteral("m_CbRangee"));
    Casier::RempliListeCotes(m_CbRangee);
    // The rack list is left empty here.
    m_CbCasier = new QComboBox(this);
    m_CbCasier->setObjectName(QStringLiteral("m_CbCasier"));
    m_Cadre = new CGrilleCasier(this);
    m_Cadre->setObjectName(QStringLiteral("m_Cadre"));

    // activated fires only on a user choice, not on setCurrentIndex, so AfficheTailleStockee calls
    // the size handlers itself after selecting.
    connect(m_CbColonne, &QComboBox::activated, this, [this] { OnSelchangeCbcolonne(); });
    connect(m_CbRangee, &QComboBox::activated, this, [this] { OnSelchangeCbrangee(); });
    connect(m_CbCasier, &QComboBox::activated, this, [this] { OnSelchangeCbcasier(); });
    connect(m_Cadre, &CGrilleCasier::remplir, this, [this](bool ligne) { OnRemplir(ligne); });
}

void CDialogueGrille::AfficheTailleStockee(int casier)
{
    const Casier::Taille t = Casier::DecoupeTaille(Casier::LitTaille(casier));
    Casier::SelectionneCote(m_CbColonne, t.colonnes);
    Casier::SelectionneCote(m_CbRangee, t.rangees);
    OnSelchangeCbrangee();
    OnSelchangeCbcolonne();
}

void CDialogueGrille::SelectionneCasier(int casier)
{
    // The blocker silences every signal of the list until return; a rack number not in the list
    // gives index -1 and clears the selection.
    const QSignalBlocker silence(m_CbCasier);
    m_CbCasier->setCurrentIndex(m_CbCasier->findText(QString::number(casier)));
}

void CDialogueGrille::EnregistreTaille(int casier)
{
    // The size lists keep what was chosen; the rack keeps its stored size.
    if (!Casier::EcritTaille(casier, m_CbColonne->currentText(), m_CbRangee->currentText()))
        Profil::SignaleEchec(this, QStringLiteral("La taille du casier %1 n'est pas enregistrée.").arg(casier));
}

// With no selection the grid receives 0.
void CDialogueGrille::OnSelchangeCbcolonne() { m_Cadre->FixeNbColonnes(Casier::NombreSelectionne(m_CbColonne)); }

void CDialogueGrille::OnSelchangeCbrangee() { m_Cadre->FixeNbRangees(Casier::NombreSelectionne(m_CbRangee)); }

void CDialogueGrille::contextMenuEvent(QContextMenuEvent* e)
{
    QPoint ou = e->globalPos();
    // A mouse right-click opens the menu at the pointer; the keyboard menu key opens it 5 pixels
    // inside the dialog's top-left corner.
    if (e->reason() == QContextMenuEvent::Mouse)
        m_Cadre->OubliePointDroit(); // right-clicked beside the grid
    else
        ou = mapToGlobal(QPoint(5, 5));
    // Accepted, so the event does not travel on to the parent.
    e->accept();
    m_Cadre->MontreMenu(ou);
}

void CDialogueGrille::mouseReleaseEvent(QMouseEvent* e)
{
    // A right-button release reaching the dialog clears the grid's remembered right-click point
    // before the normal handling.
    if (e->button() == Qt::RightButton)
        m_Cadre->OubliePointDroit();
    QDialog::mouseReleaseEvent(e);
}

void CDialogueGrille::OrdreTabulation(std::initializer_list<QWidget*> controles)
{
    QWidget* avant = nullptr;
    // Chains each control to the next: {a, b, c} sets a then b, then b then c.
    for (QWidget* w : controles) {
        if (avant)
            setTabOrder(avant, w);
        avant = w;
    }
}

QLabel* CDialogueGrille::Libelle(const QString& texte, QWidget* liste)
{
    auto* l = new QLabel(texte, this);
    l->setBuddy(liste);
    return l;
}

QLayout* CDialogueGrille::LigneDesListes(bool casierDAbord)
{
    auto* ligne = new QHBoxLayout;
    const auto ajoute = [this, ligne](const QString& libelle, QComboBox* liste) {
        // The 8-pixel gap goes between entries only, never before the first.
        if (ligne->count() > 0)
            ligne->addSpacing(8);
        ligne->addWidget(Libelle(libelle, liste));
        ligne->addWidget(liste);
    };
    if (casierDAbord)
        ajoute(QStringLiteral("Rayonnage N° :"), m_CbCasier);
    ajoute(QStringLiteral("Nbr de Colonnes :"), m_CbColonne);
    ajoute(QStringLiteral("Nbr de Rangées :"), m_CbRangee);
    if (!casierDAbord)
        ajoute(QStringLiteral("Rayonnage N° :"), m_CbCasier);
    ligne->addStretch();
    return ligne;
}

QLayout* CDialogueGrille::EntreeLegende(int etat, const QString& texte, QLabel** image, QLabel** libelle)
{
    auto* ligne = new QHBoxLayout;
    ligne->setSpacing(4);
    auto* i = new QLabel(this);
    i->setPixmap(CGrilleCasier::DisqueLegende(etat));
    i->setFixedSize(16, 16);
    auto* t = new QLabel(texte, this);
    ligne->addWidget(i);
    ligne->addWidget(t);
    ligne->addStretch();
    // Either out-pointer may be null; when given, it receives the matching label.
    if (image)
        *image = i;
    if (libelle)
        *libelle = t;
    return ligne;
}

void CDialogueGrille::SignaleEchec(const QString& quoi, const DbError& e)
{
    EcritTrace("Rangement non enregistré : %s", qUtf8Printable(e.description()));
    QString texte = quoi + QLatin1Char('\n');
    // The trace always gets the error text, but the box shows it only for CaseOccupee; other
    // failures show just what failed and that nothing was saved.
    if (e.nature() == Placement::CaseOccupee)
        texte += e.description() + QLatin1Char('\n');
    texte += QStringLiteral("Aucune modification du rangement n'a été enregistrée.");
    Boites::Message(this, texte, QStringLiteral("Erreur"), QMessageBox::Ok, QMessageBox::Warning);
}
