// SPDX-License-Identifier: Apache-2.0
#pragma once
// Perfilon: reads or writes one value of an INI-style profile file. The caller
// sets Archivo, Seccion and LLave (and Valor for a write) and calls LeeIni or
// GrabaIni. Hosts reach the members by their member identifiers (the DISPID
// class info entries below, in member order).
#include <QVariant>
#include <QWidget>

class QDialog;

namespace ctlini {

class Perfilon : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ProgID", "CtlIni.Perfilon")
    Q_CLASSINFO("DISPID -552", "Acerca")
    Q_CLASSINFO("DISPID 0x60030006", "LeeIni")
    Q_CLASSINFO("DISPID 0x60030007", "GrabaIni")
    Q_CLASSINFO("DISPID 0x68030003", "Archivo")
    Q_CLASSINFO("DISPID 0x68030002", "Seccion")
    Q_CLASSINFO("DISPID 0x68030001", "Valor")
    Q_CLASSINFO("DISPID 0x68030000", "LLave")
    Q_CLASSINFO("Descripcion LeeIni", "Lee valor desde archivo INI")
    Q_CLASSINFO("Descripcion GrabaIni", "Graba Valor a archivo")
    Q_CLASSINFO("Descripcion Archivo", "Archivo .INI donde se grabaran los datos")
    Q_CLASSINFO("Descripcion Seccion", "[Sección] donde se agrupan las llaves de archivo ini ")
    Q_CLASSINFO("Descripcion Valor", "Valor que se grabara a archivo INI")
    Q_CLASSINFO("Descripcion LLave", "LLave = de la cual se leera/grabara Valor")
    Q_PROPERTY(QString Archivo READ Archivo WRITE setArchivo NOTIFY ArchivoChanged)
    Q_PROPERTY(QString Seccion READ Seccion WRITE setSeccion NOTIFY SeccionChanged)
    Q_PROPERTY(QVariant Valor READ Valor WRITE setValor NOTIFY ValorChanged)
    Q_PROPERTY(QString LLave READ LLave WRITE setLLave NOTIFY LLaveChanged)

public:
    static constexpr int kLado = 34; // 510 twips at 15 twips per pixel

    explicit Perfilon(QWidget *padre = nullptr);
    ~Perfilon() override;

    Q_INVOKABLE void Acerca();
    Q_INVOKABLE QVariant LeeIni();
    Q_INVOKABLE void GrabaIni();

    QString Archivo() const { return archivo_; }
    void setArchivo(const QString &v);
    QString Seccion() const { return seccion_; }
    void setSeccion(const QString &v);
    QVariant Valor() const { return valor_; }
    void setValor(const QVariant &v);
    QString LLave() const { return llave_; }
    void setLLave(const QString &v);

    // Design-time persistence with the holding form: a flat list of
    // name, value pairs in the order Archivo, Seccion, Valor, LLave; a value
    // equal to its default is left out, a missing one reads as the default.
    Q_INVOKABLE void InitProperties();
    Q_INVOKABLE void ReadProperties(const QVariantList &bolsa);
    Q_INVOKABLE QVariantList WriteProperties() const;

    // Instances alive in this library (for DllCanUnloadNow).
    static int Vivas();

signals:
    void ArchivoChanged();
    void SeccionChanged();
    void ValorChanged();
    void LLaveChanged();
    // Requests to the host; see componentes::kSenalMensaje / kSenalModal.
    void MensajeSolicitado(const QString &texto, int estilo, const QString &titulo);
    void EjecucionModalSolicitada(QDialog *dialogo);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void mostrarMensaje(const QString &texto, int estilo);

    QString archivo_;
    QString seccion_;
    QVariant valor_;
    QString llave_;
};

} // namespace ctlini
