#pragma once

// The manual update of the racks: every purchase in a list; picking one
// shows where its bottles stand in the rack shown and how many are placed,
// in stock and still to place; clicks on the grid add bottles of that
// purchase to empty cells or mark stored bottles for removal; "Enregistrer"
// writes the changes of the rack shown and the dialog stays open.
//
//     CDMajRange dlg(this);
//     dlg.exec();

#include "cellar/racks/dialoguegrille.h"

#include <array>

class CColorStaticST;
class QPushButton;
class QTreeWidget;

class CDMajRange : public CDialogueGrille {
    Q_OBJECT
public:
    explicit CDMajRange(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    virtual void AfficheCompteurs();
    virtual void OnRechercheVinCasier(int casier);
    virtual void OnRempliListe();

    void OnSelchangeCbcasier() override;
    void OnRemplir(bool ligne) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // The columns' widths, once the list is filled.
    void largeursColonnes();
    void OnClickListrangementmaj();
    // Marks the bottles of the selected purchase in the rack shown and
    // counts its placed, in stock and to place bottles from the database.
    void MontreAchatSelectionne();
    // No purchase selected any more: counters back to their titles, the
    // rack shown without marks.
    void OublieAchat();
    void OnLButtonUp(int colonne, int rangee);
    // Writes the changes of the rack shown, all or nothing.
    bool OnEnregistrer();
    void OnEnregConfigCasier();
    // Shows a rack: stored size, bottles, those of the selected purchase.
    void AfficheCasier(int casier);
    bool AchatChoisi();

    QTreeWidget* m_ListRangementMaj; // 1199
    CColorStaticST* m_NbRange;       // 1202
    CColorStaticST* m_NbStock;       // 1203
    CColorStaticST* m_NbARanger;     // 1204
    QPushButton* m_BEnregConfig;     // 1021

    int m_CasierAffiche = 1;          // the rack whose grid is shown
    int m_AchatSelectionne = 0;       // CAVE.Index of the selected purchase, 0 = none
    bool m_ToucheDansLaListe = false; // a key pressed in the purchase list is being handled
    int m_ARanger = 0;
    int m_Range = 0;
    // The state a cell marked for removal had, to give it back when the
    // mark is taken off.
    std::array<std::array<int, Casier::TailleGrille>, Casier::TailleGrille> m_AvantSuppression{};
};
