#pragma once

#include "core/dialogue.h"

#include <QIcon>
#include <QString>
#include <QVariantList>
#include <QVector>

class ModeleAboire;
class QTreeView;

// "Liste de vos vins étant arrivés a la fin de leur garde": the purchases
// still in the cellar whose vintage plus keeping years is not later than the
// current year (a wine without a keeping period is never listed). Reads the
// database only.
class CDAboire : public CDialogue {
    Q_OBJECT
public:
    explicit CDAboire(QWidget* parent = nullptr);
    ~CDAboire() override;

    enum Colonne { ColNom, ColType, ColAppellation, ColMillesime, ColStock, ColGarde, NbColonnes };

    // The query of the list and its bound values for the given year.
    static QString Requete(int anneeCourante, QVariantList* valeurs);

    virtual void OnListe();

    QTreeView* m_Liste = nullptr;     // 1111
    ModeleAboire* m_Modele = nullptr; // its rows
    QVector<QIcon> m_ImageList;
    QString m_Requete;

protected:
    // Images, columns and the list; false when it ended early.
    bool OnInitDialog() override;
};
