#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QVariantList>
#include <QVector>

class DelegueAboire;
class ModeleAboire;
class QTreeView;

// "Liste de vos vins étant arrivés a la fin de leur garde": the purchases
// still in the cellar whose vintage plus keeping years is not later than the
// current year (a keeping of 99 means none: never listed). Reads the
// database only.
class CDAboire : public QDialog {
    Q_OBJECT
public:
    explicit CDAboire(QWidget* parent = nullptr);
    ~CDAboire() override;

    enum Colonne { ColNom, ColType, ColAppellation, ColMillesime, ColStock, ColGarde, NbColonnes };

    // The query of the list and its bound values for the given year.
    static QString Requete(int anneeCourante, QVariantList* valeurs);

    // Runs the initialisation first.
    int exec() override;
    // Images, columns and the list (once); false when it ended early.
    bool OnInitDialog();
    virtual void OnListe();

    QTreeView* m_Liste = nullptr; // 1111
    ModeleAboire* m_Modele = nullptr; // its rows
    QVector<QIcon> m_ImageList;
    QString m_Requete;

private:
    DelegueAboire* m_Delegue = nullptr;
    bool m_initialise = false;
    bool m_resultatInit = false;
};
