// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's handle on one Perfilon component ("CtlIni.Perfilon"). Every
// member is reached by its member identifier, through the identifier table
// the component carries. The component's messages go through the message
// seam and its about box through the modal-dialog seam.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

namespace sx {

class ControlPerfilon {
public:
    static constexpr int kIdAcerca = -552;
    static constexpr int kIdLeeIni = 0x60030006;
    static constexpr int kIdGrabaIni = 0x60030007;
    static constexpr int kIdArchivo = 0x68030003;
    static constexpr int kIdSeccion = 0x68030002;
    static constexpr int kIdValor = 0x68030001;
    static constexpr int kIdLLave = 0x68030000;

    // Creates the component hidden, as a child of padre when given (a form may
    // show it). When it cannot be created, valido() is false, error() says why
    // and every member does nothing (reads give empty text).
    explicit ControlPerfilon(QWidget *padre = nullptr);
    ~ControlPerfilon();
    ControlPerfilon(const ControlPerfilon &) = delete;
    ControlPerfilon &operator=(const ControlPerfilon &) = delete;

    bool valido() const { return !objeto_.isNull(); }
    QString error() const { return error_; }
    QWidget *widget() const;

    // Late binding by member identifier.
    QVariant Propiedad(int id) const;
    bool setPropiedad(int id, const QVariant &valor);
    QVariant Invocar(int id);

    QString Archivo() const { return Propiedad(kIdArchivo).toString(); }
    void setArchivo(const QString &v) { setPropiedad(kIdArchivo, v); }
    QString Seccion() const { return Propiedad(kIdSeccion).toString(); }
    void setSeccion(const QString &v) { setPropiedad(kIdSeccion, v); }
    QString LLave() const { return Propiedad(kIdLLave).toString(); }
    void setLLave(const QString &v) { setPropiedad(kIdLLave, v); }
    QVariant Valor() const { return Propiedad(kIdValor); }
    void setValor(const QVariant &v) { setPropiedad(kIdValor, v); }

    QString LeeIni() { return Invocar(kIdLeeIni).toString(); }
    void GrabaIni() { Invocar(kIdGrabaIni); }
    void Acerca() { Invocar(kIdAcerca); }

private:
    QPointer<QObject> objeto_;
    QObject *puente_ = nullptr;
    QHash<int, QByteArray> miembros_; // identifier -> member name
    QString error_;
};

} // namespace sx
