/*
 * Writes one text to a label's visible text and accessible description together.
 */
#include "core/valeurlue.h"

#include <QLabel>

void MontreValeur(QLabel* l, const QString& texte)
{
    l->setText(texte);
    l->setAccessibleDescription(texte);
}
