#pragma once

#include "cellar/racks/grillecasier.h"
#include "core/db/dberreur.h"
#include "core/dialogue.h"

#include <initializer_list>

class QComboBox;
class QLabel;
class QLayout;
class QPushButton;

// What both rack dialogs share: the grid, its size lists and rack list, the
// size read from the settings, and the fill menu wherever the dialog is
// right-clicked.
class CDialogueGrille : public CDialogue {
    Q_OBJECT
protected:
    // The dialog's two buttons: "Enregistrer" (the default) and the one
    // that closes without saving, with its text.
    CDialogueGrille(QWidget* parent, const QString& texteFermer);

    // Reads the stored size of the rack, selects it in the size lists and
    // applies the row count, then the column count.
    void AfficheTailleStockee(int casier);
    // The rack list's selected rack (0 when none).
    int CasierSelectionne() const { return Casier::NombreSelectionne(m_CbCasier); }
    // Selects the rack in the rack list without telling the dialog.
    void SelectionneCasier(int casier);
    // Writes the size shown as the stored size of the rack; a save that
    // fails is told in a box owned by the dialog.
    void EnregistreTaille(int casier);

    virtual void OnSelchangeCbcasier() = 0;
    virtual void OnRemplir(bool ligne) = 0;
    void OnSelchangeCbcolonne();
    void OnSelchangeCbrangee();

    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    // The order Tab takes through the controls.
    void OrdreTabulation(std::initializer_list<QWidget*> controles);
    // A label for a list, set as its buddy.
    QLabel* Libelle(const QString& texte, QWidget* liste);
    // The three lists in a row, each after its label, the rack list first or
    // last.
    QLayout* LigneDesListes(bool casierDAbord);
    // A legend entry: the disc of a cell state, then its text.
    QLayout* EntreeLegende(int etat, const QString& texte, QLabel** image = nullptr, QLabel** libelle = nullptr);
    // Reports a save that wrote nothing.
    void SignaleEchec(const QString& quoi, const DbError& e);

    QPushButton* m_BEnregistrer;
    QPushButton* m_BFermer;
    QComboBox* m_CbColonne;
    QComboBox* m_CbRangee;
    QComboBox* m_CbCasier;
    CGrilleCasier* m_Cadre;
};
