#pragma once

// What a change the user made touched, so that every window that shows it
// follows.
enum class Changement {
    Achats,           // purchases added, changed or deleted
    TypesVin,         // wine types or appellations renamed, recoloured or
                      // given another country
    NouveauType,      // a wine type or an appellation added, with no
                      // purchase yet
    Caracteristiques, // a wine type's characteristics (grapes, soil,
                      // keeping, serving temperature, dishes...)
    NouveauCru,       // a growth added, which no purchase carries yet
    Crus,             // a growth renamed, in the purchases that carry it too
    Domaines,         // estates added or deleted
    Plats,            // dishes added or renamed
};

// What the pages and dialogs may ask of the form view: rebuild the cellar
// tree, rebuild the in-memory vintage table, recolour the tree, have the
// pages follow a change.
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
    // After a change: every page whose contents were made shows what the
    // cellar now holds (the tree is rebuilt before, by AnnonceChangement).
    virtual void SuitChangement(Changement) {}
};

// The one form view; set at the end of its first update, null before.
extern CVueCave* g_CView;

// Rebuilds the tree in the view the radio buttons show (by year when
// " Année" is checked, by type otherwise); nothing while g_CView is unset.
void ReconstruitArbre();

// After a change the user made to the cellar: the tree rebuilt when it
// shows what changed (the purchases, the names, colours and countries of
// the wine types and appellations), then the pages follow; nothing while
// g_CView is unset.
void AnnonceChangement(Changement c);
