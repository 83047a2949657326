// A program that downloads one page and ends, for the test of how long its
// end takes after a download cut short: arguments the address and the
// time-out in ms. It writes the result on its output as soon as the
// download returns, then ends as any program does.
#include "calculator/telechargement.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    Telechargement::FixeDelai(QString::fromLocal8Bit(argv[2]).toInt());
    const Telechargement::Reponse r = Telechargement::Lit(QUrl(QString::fromLocal8Bit(argv[1])), "Dorvane Numerelle");
    std::fputs(r.ok ? "ok\n" : (r.erreur + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
    return 0;
}
