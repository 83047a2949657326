#pragma once

#include <QString>

class QLabel;

// Shows a value on a label that has an accessible name: a screen reader,
// which reads that name instead of the text, gets the value as the label's
// description, kept with the text.
void MontreValeur(QLabel* l, const QString& texte);
