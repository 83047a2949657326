#pragma once

#include <QString>
#include <QVariant>

class QComboBox;
class QListWidget;

// Lists and combo boxes that the program shows sorted keep French order
// (Texte::Compare): Qt's own sorting compares code points. Items are
// inserted in place instead; items before `debut` (an empty first item, a
// fixed head) stay where they are.
namespace ListeTriee {

// Inserts the text at its French place; gives its row.
int Insere(QComboBox* combo, const QString& texte, const QVariant& donnee = {}, int debut = 0);
int Insere(QListWidget* liste, const QString& texte, const QVariant& donnee = {}, int debut = 0);

} // namespace ListeTriee
