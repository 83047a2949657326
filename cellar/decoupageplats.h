#pragma once

#include <QList>
#include <QString>

class QListWidget;

// The dishes of a wine type as the user sees them: the dish numbers of its
// RelPlats text (read by cellar/relplats.h) with their names from PLATS.
// The lists of dishes carry each dish's number (PLATS.IndexPlats) as item
// data (Qt::UserRole), so two dishes of the same name, or a name holding a
// ";", stay apart from the list back to what is stored.

struct PlatNomme {
    int IndexPlats = 0;
    QString Plat;
};

// The dishes named by a RelPlats text, in the order of its tokens. A token
// whose dish was deleted is left out; an empty text or a single blank asks
// nothing of the database. When a query cannot be opened, its box (with the
// caller's label) has been shown and the dishes found before are given.
QList<PlatNomme> DecoupagePlats(const QString& relPlats, const QString& label);

// The names joined, each followed by the separator ("; " on the library
// page, ";" in the characteristic dialog).
QString NomsPlats(const QList<PlatNomme>& plats, const QString& separateur);

// Every row of PLATS in stored order; false (after the box of OuvreRequete)
// when the query cannot be opened. RequeteTousLesPlats() is its SQL text.
bool TousLesPlats(const QString& label, QList<PlatNomme>& plats);
QString RequeteTousLesPlats();
// Empties the list and puts every dish into it, in French order.
bool RempliListePlats(QListWidget* liste, const QString& label);

// Adds the dish to the list in French order, its number as item data.
int InserePlat(QListWidget* liste, const PlatNomme& plat);
// The dish number of a list item made by InserePlat.
int NumeroPlat(const QListWidget* liste, int ligne);
