// SPDX-License-Identifier: Apache-2.0
#pragma once
// The CtlIni library as a Qt plugin: the factory of its one class, Perfilon.
#include "profile/ComponentesQt.h"

#include <QObject>

namespace ctlini {

inline const QString kProgIdPerfilon = QStringLiteral("CtlIni.Perfilon");
inline const QString kClsidPerfilon = QStringLiteral("{6F1D2C3A-8B4E-4E57-9A21-3C5D7E9F0B14}");

class FabricaCtlIni : public QObject, public FabricaComponentes {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CTLINI_FABRICA_IID FILE "CtlIni.json")
    Q_INTERFACES(FabricaComponentes)
public:
    QStringList IdentificadoresProgramaticos() const override;
    QWidget *CrearInstancia(const QString &progId, QWidget *padre) override;
};

} // namespace ctlini
