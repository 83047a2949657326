#pragma once

// What the pages and dialogs may ask of the form view: rebuild the cellar
// tree, rebuild the in-memory vintage table, recolour the tree.
class CVueCave {
public:
    virtual ~CVueCave() = default;
    virtual void OnRempliArbreType() = 0;
    virtual void OnRempliArbreAnnee() = 0;
    virtual void OnRempliTableAnnees() = 0;
    virtual void MajCouleurArbre() = 0;
    // True when the radio button " Année" is checked.
    virtual bool ArbreParAnnee() const = 0;
    // The cellar file was closed and may have been replaced (a restore):
    // the tree, the pages' lists and the vintage table are built again from
    // what it holds, or emptied while it stays closed, so that nothing shown
    // keeps a key of the file before.
    virtual void BaseRemplacee() {}
};

// The one form view; set at the end of its first update, null before.
extern CVueCave* g_CView;

// Rebuilds the tree in the view the radio buttons show (by year when
// " Année" is checked, by type otherwise); nothing while g_CView is unset.
void ReconstruitArbre();
