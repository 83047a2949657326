#pragma once

// The rack view: one rack drawn as a grid, in which the user places the
// bottles of a purchase ("Création"), picks the bottles taken out of the
// cellar ("Sortie"), or sees where the bottles of a wine stand
// ("Visualisation"; the empty mode shows the racks only).
//
//     CDRayonnage dlg(this, cleAchat, ModeRangement::Creation, nbBouteilles);
//     dlg.exec();
//
// The dialog writes the placement rows and the rack size itself; the caller
// needs no result.

#include "cellar/racks/dialoguegrille.h"
#include "cellar/racks/moderangement.h"

#include <QString>

class CColorStaticST;
class QLabel;

class CDRayonnage : public CDialogueGrille {
    Q_OBJECT
public:
    CDRayonnage(QWidget* parent, int cleAchat, ModeRangement mode, int nbBouteilles);

protected:
    bool OnInitDialog() override;
    // The rack of the first placement of the purchase sought (1 when none).
    virtual void OnRechercheCasier();
    // One placement row added or deleted; throw DbError.
    virtual void OnCreationRayon(int colonne, int rangee, int casier);
    virtual void OnSuppresionRayon(int colonne, int rangee, int casier);
    // Loads the rack's bottles; shows or hides the not-found label.
    virtual void OnRechercheVinCasier(int casier);

    void OnSelchangeCbcasier() override;
    void OnRemplir(bool ligne) override;

private:
    void OnLButtonUp(int colonne, int rangee);
    // "Création" and "Sortie": no more cells are marked than the bottles
    // given; the count label shows how many are left.
    int BouteillesMarquees() const;
    void AfficheCompte();
    bool ResteAMarquer() const; // fewer cells marked than the bottles given
    bool PeutMarquer();         // false, with the stop box, when every bottle is marked
    void OnOK();
    bool Enregistre();

    CColorStaticST* m_Compte;    // 1118: bottles to add or take out
    CColorStaticST* m_NonTrouve; // 1214: VIN NON TROUVE
    QLabel* m_Legende;           // 1119: the legend text of the mark
    QLabel* m_ImageMarque;       // 1120
    QString m_TexteLegende;

    int m_CleAchat;
    ModeRangement m_Mode;
    int m_NbBouteilles;
    int m_CasierTrouve = 1;
};
