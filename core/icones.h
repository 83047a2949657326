#pragma once

#include "core/robe.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QVector>
#include <initializer_list>

// The program's icon table: resource id -> 16 x 16 icon. Interface icons and
// flags come from Debian's famfamfam packages (embedded at build time); the
// bottles, grapes and the cellar wall are drawn here. An unknown id gives a
// null icon.
QIcon Icone(int id);
QPixmap PixmapIcone(int id);
// The image list of a list control: the icons of the ids, in order, those
// that cannot be had left out (the caller checks how many it got).
QVector<QIcon> ListeIcones(std::initializer_list<int> ids);

// An interface icon of the silk set by file name ("pencil"), 16 x 16.
QIcon IconeSilk(const QString& nom);
// The flag of a two-letter country code ("fr"), centred on a 16 x 16 image;
// null when the set has none.
QPixmap Drapeau(const QString& code);

// Pictures drawn by the program, at any size: a bottle and a bunch of
// grapes of each colour, a red and a white bottle side by side.
QPixmap DessineBouteille(Robe::Couleur c, int taille = 16);
QPixmap DessineBouteillesRougeEtBlanc(int taille = 16);
QPixmap DessineRaisin(Robe::Couleur c, int taille = 16);
QPixmap DessineMurCave(int taille = 16);
