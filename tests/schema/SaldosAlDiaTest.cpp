// SPDX-License-Identifier: Apache-2.0
// Balances at the end of a past day: from the monthly totals of the months
// before and the ledger rows of that day's month, checked against the ledger
// summed row by row up to that day, in the program and through saldexa-admin.
#include "MonederoPrueba.h"
#include "Proceso.h"
#include "monedero/Movimientos.h"

namespace sx::test {
namespace {

class SaldosAlDia : public Monedero {
protected:
    int VentaEl(const QDate &dia, double precio, int clienteId, QVector<erpsim::CobroDocto> cobros = {})
    {
        erpsim::Documento d = Docto('V', {Linea(artDiez, 1, precio)}, std::move(cobros), clienteId);
        d.fecha = dia;
        return CrearYAplicar(d);
    }
    // The balance summed from the ledger, row by row, up to the end of dia.
    qint64 LibroAl(int clienteId, const QDate &dia)
    {
        return qRound64(Texto(ruta, QStringLiteral("SELECT COALESCE(SUM(ENTRADAS_IMPORTE - SALIDAS_IMPORTE), 0) "
                                                   "FROM KVR_MONEDERO_PV WHERE CLIENTE_ID = %1 AND FECHA <= '%2'")
                                        .arg(clienteId)
                                        .arg(dia.toString(Qt::ISODate)))
                            .toDouble()
                        * 100);
    }
};

TEST_F(SaldosAlDia, EachCustomersBalanceIsTheLedgersUpToThatDay)
{
    const int otro = Crear(erpsim::CrearCliente(
        ruta, QStringLiteral("Carla Díaz"), Texto(ruta, QStringLiteral("SELECT TIPO_CLIENTE_ID FROM KVR_TIPOS_CLIENTES")).toInt()));
    VentaEl(QDate(2024, 1, 10), 500, cliente);
    VentaEl(QDate(2024, 3, 15), 300, cliente, {{efectivo, 280}, {formaMonedero, 20}});
    VentaEl(QDate(2024, 3, 31), 100, otro);
    const int deshecha = VentaEl(QDate(2024, 4, 2), 1000, cliente);
    ASSERT_TRUE(erpsim::Desaplicar(ruta, deshecha).ok);
    erpsim::Documento dev = Docto('D', {Linea(artDiez, 1, 50)});
    dev.fecha = QDate(2024, 4, 20);
    CrearYAplicar(dev);
    ASSERT_TRUE(erpsim::Ejecutar(ruta, QStringLiteral("SELECT AJUSTE_ID FROM KVR_AJUSTA_SALDO(%1, 7.25, 'Cortesía', "
                                                      "'saldexa')")
                                           .arg(otro))
                    .ok);

    const QDate hoy = QDate::currentDate();
    for (const QDate &dia : {QDate(2023, 12, 31), QDate(2024, 1, 9), QDate(2024, 1, 10), QDate(2024, 3, 14),
                             QDate(2024, 3, 31), QDate(2024, 4, 1), QDate(2024, 4, 19), QDate(2024, 4, 30), hoy}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        QVector<SaldoCliente> filas;
        ASSERT_TRUE(LeerSaldosClientes(filas, dia));
        QHash<int, qint64> saldos;
        qint64 total = 0;
        for (const SaldoCliente &s : filas) {
            saldos.insert(s.clienteId, s.saldo);
            total += s.saldo;
        }
        for (int c : {cliente, otro})
            EXPECT_EQ(saldos.value(c), LibroAl(c, dia)) << c;
        EXPECT_EQ(total, LibroAl(cliente, dia) + LibroAl(otro, dia));
    }
    // Today it is the running balance of the list without a date.
    QVector<SaldoCliente> hoyFilas, actuales;
    ASSERT_TRUE(LeerSaldosClientes(hoyFilas, hoy));
    ASSERT_TRUE(LeerSaldosClientes(actuales));
    ASSERT_EQ(hoyFilas.size(), actuales.size());
    for (int i = 0; i < hoyFilas.size(); ++i)
        EXPECT_EQ(hoyFilas[i].saldo, actuales[i].saldo) << hoyFilas[i].nombre.toStdString();

    // The command line writes the same, parsed back.
    const Salida s = Correr(QStringLiteral(SALDEXA_ADMIN),
                            {QStringLiteral("balances"), QStringLiteral("--at"), QStringLiteral("2024-03-31"),
                             QStringLiteral("--folder"), carpeta, QStringLiteral("--company"), kEmpresa});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    QHash<QString, QString> porId;
    for (const QString &linea : s.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1)) {
        const QStringList campos = linea.split(QLatin1Char(','));
        porId.insert(campos.first(), campos.at(campos.size() - 2));
    }
    EXPECT_EQ(porId.value(QString::number(cliente)), QStringLiteral("58.00"));
    EXPECT_EQ(porId.value(QString::number(otro)), QStringLiteral("10.00"));
    EXPECT_EQ(Correr(QStringLiteral(SALDEXA_ADMIN), {QStringLiteral("balances"), QStringLiteral("--at"),
                                                     QStringLiteral("2024-02-30"), QStringLiteral("--folder"), carpeta,
                                                     QStringLiteral("--company"), kEmpresa})
                  .codigo,
              2);
}

} // namespace
} // namespace sx::test
