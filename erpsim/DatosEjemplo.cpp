// SPDX-License-Identifier: Apache-2.0
#include "erpsim/DatosEjemplo.h"

#include "db/LiteralesSql.h"

#include <algorithm>

namespace sx::erpsim::detalle {

// Fixed notation with the given decimals, as the SQL literals take it: Numero(16, 2) gives
// "16.00", which is how a line's IVA reaches PCTJE_IMPUESTO.
QString Numero(double v, int decimales)
{
    return QString::number(v, 'f', decimales);
}

namespace {

// An empty value becomes the bare word NULL and anything else a literal from db::TextoSql, so
// FijarRegistro with an empty text stores NULL.
QString valorONulo(const QString &v)
{
    return v.isEmpty() ? QStringLiteral("NULL") : db::TextoSql(v);
}

// The value of one column in the row of tabla whose NOMBRE is nombre (in this transaction).
int idDe(db::Conexion &c, const QString &tabla, const QString &columna, const QString &nombre)
{
    db::Recordset rs;
    c.consultar(QStringLiteral("SELECT %1 FROM %2 WHERE NOMBRE = %3").arg(columna, tabla, db::TextoSql(nombre)), rs);
    // Only the first matching row is read, so the names looked up here must be unique in their
    // table; table and column are pasted unquoted and must come from the code, while the name goes
    // through db::TextoSql.
    if (rs.eof())
        throw db::DbError(0, QStringLiteral("No se encontró %1 en %2.").arg(nombre, tabla), QStringLiteral("erpsim"));
    return static_cast<int>(rs.campo(0).aEntero());
}

// DECODE(expr, 0, 'a', 1, 'b', ...): picks a word by a computed index inside PSQL.
QString decode(const QString &expr, const QStringList &lista)
{
    // The list position is the DECODE key: decode("MOD(K, 3)", {a, b, c}) gives DECODE(MOD(K, 3),
    // 0, a, 1, b, 2, c), with each word as a db::TextoSql literal. No default is added, so callers
    // take MOD by the list's own size to keep every key in range.
    QString s = QStringLiteral("DECODE(") + expr;
    for (int i = 0; i < lista.size(); ++i)
        s += QStringLiteral(", %1, %2").arg(i).arg(db::TextoSql(lista.at(i)));
    return s + QLatin1Char(')');
}

// One article line as seeded: its word lists build the article names, prefijo starts the main and
// supplier keys, unidad fills both sale and purchase units and iva the tax percentage.
struct Linea {
    QString nombre;
    QString grupo;      // empty: no group
    QString prefijo;    // of the main keys
    QString unidad;
    // Tax percentage, 16 or 0 in lineas(), written with two decimals.
    double iva;
    // The list sizes match the moduli in insertarArticulos (10, 10 and 8); a list of another size
    // breaks the one to one naming.
    QStringList sustantivos;   // 10
    QStringList detalles;      // 10
    QStringList medidas;       // 8
};

// Twelve brands, taken with MOD 12 in every article name, whatever the line.
const QStringList kMarcas = {
    QStringLiteral("Halcón"), QStringLiteral("Cumbre"), QStringLiteral("Monarca"), QStringLiteral("Jaguar"),
    QStringLiteral("Sol de Oro"), QStringLiteral("La Estrella"), QStringLiteral("Quetzal"), QStringLiteral("Roble"),
    QStringLiteral("Ámbar"), QStringLiteral("Colibrí"), QStringLiteral("Azteca"), QStringLiteral("Nevado")};

// Built once on first call. The order is part of the data: line i gets index i + 1, which offsets
// the patterns in insertarArticulos and becomes two digits of its bar codes, and the one line with
// an empty group becomes the default line.
const QList<Linea> &lineas()
{
    static const QList<Linea> l = {
        {QStringLiteral("Herramientas manuales"), QStringLiteral("Ferretería"), QStringLiteral("HER"), QStringLiteral("PIEZA"), 16,
         {"Martillo", "Desarmador", "Pinza", "Llave ajustable", "Serrucho", "Cincel", "Flexómetro", "Nivel", "Espátula", "Lima"},
         {"de acero", "profesional", "uso rudo", "de precisión", "con mango ergonómico", "cromo vanadio", "industrial",
          "para taller", "estándar", "de alta resistencia"},
         {"6 pulg", "8 pulg", "10 pulg", "12 pulg", "14 pulg", "16 pulg", "18 pulg", "24 pulg"}},
        {QStringLiteral("Tornillería"), QStringLiteral("Ferretería"), QStringLiteral("TOR"), QStringLiteral("CAJA"), 16,
         {"Tornillo para madera", "Tornillo para lámina", "Pija", "Taquete", "Clavo", "Rondana", "Tuerca hexagonal", "Perno",
          "Ancla", "Remache"},
         {"cabeza plana", "cabeza redonda", "cabeza hexagonal", "punta broca", "de acero inoxidable", "de latón", "estándar",
          "grado 5", "grado 8", "de nylon"},
         {"1/8 pulg", "3/16 pulg", "1/4 pulg", "5/16 pulg", "3/8 pulg", "1/2 pulg", "1 pulg", "2 pulg"}},
        {QStringLiteral("Material eléctrico"), QStringLiteral("Ferretería"), QStringLiteral("ELE"), QStringLiteral("PIEZA"), 16,
         {"Cable THW", "Contacto dúplex", "Apagador sencillo", "Foco LED", "Extensión eléctrica", "Clavija", "Cinta de aislar",
          "Socket", "Multicontacto", "Interruptor termomagnético"},
         {"color blanco", "color negro", "color rojo", "uso rudo", "para exterior", "de porcelana", "estándar",
          "tipo industrial", "de 127 V", "de bajo consumo"},
         {"calibre 10", "calibre 12", "calibre 14", "9 W", "13 W", "15 A", "20 A", "3 m"}},
        {QStringLiteral("Bebidas"), QStringLiteral("Abarrotes"), QStringLiteral("BEB"), QStringLiteral("PIEZA"), 0,
         {"Agua purificada", "Refresco de cola", "Refresco de naranja", "Jugo de manzana", "Jugo de mango", "Agua mineral",
          "Bebida isotónica", "Té helado", "Café frío", "Néctar de durazno"},
         {"natural", "light", "sin azúcar", "en lata", "en botella de vidrio", "en botella PET", "familiar", "individual",
          "retornable", "original"},
         {"250 ml", "355 ml", "500 ml", "600 ml", "1 L", "1.5 L", "2 L", "3 L"}},
        {QStringLiteral("Botanas y dulces"), QStringLiteral("Abarrotes"), QStringLiteral("BOT"), QStringLiteral("PIEZA"), 0,
         {"Papas fritas", "Cacahuates", "Palomitas", "Chicharrones de harina", "Galletas de chocolate", "Galletas de avena",
          "Chocolate en barra", "Caramelo macizo", "Paleta de caramelo", "Gomitas"},
         {"con chile", "con limón", "sal de mar", "picante", "original", "sabor queso", "sabor fresa", "variedad",
          "sin azúcar", "receta tradicional"},
         {"30 g", "45 g", "60 g", "100 g", "150 g", "250 g", "500 g", "1 kg"}},
        {QStringLiteral("Enlatados y conservas"), QStringLiteral("Abarrotes"), QStringLiteral("ENL"), QStringLiteral("LATA"), 0,
         {"Atún en agua", "Atún en aceite", "Sardina en tomate", "Frijoles refritos", "Elote amarillo", "Chiles jalapeños",
          "Chícharos con zanahoria", "Duraznos en almíbar", "Salsa de tomate", "Champiñones rebanados"},
         {"original", "bajo en sodio", "de cultivo orgánico", "de exportación", "presentación familiar", "abre fácil",
          "receta casera", "estilo casero", "gourmet", "sin conservadores"},
         {"140 g", "170 g", "220 g", "300 g", "400 g", "430 g", "800 g", "2.8 kg"}},
        {QStringLiteral("Cuadernos y libretas"), QStringLiteral("Papelería"), QStringLiteral("CUA"), QStringLiteral("PIEZA"), 16,
         {"Cuaderno profesional", "Cuaderno forma francesa", "Libreta de taquigrafía", "Block de notas",
          "Carpeta de argollas", "Agenda", "Bitácora", "Cuaderno de dibujo", "Libreta de pasta dura",
          "Block de hojas blancas"},
         {"raya", "cuadro chico", "cuadro grande", "doble raya", "hojas blancas", "espiral", "encuadernación cosida",
          "pasta flexible", "pasta dura", "reciclable"},
         {"50 hojas", "80 hojas", "100 hojas", "120 hojas", "150 hojas", "200 hojas", "tamaño carta", "tamaño oficio"}},
        {QStringLiteral("Artículos de escritura"), QStringLiteral("Papelería"), QStringLiteral("ESC"), QStringLiteral("PIEZA"), 16,
         {"Bolígrafo", "Lápiz", "Marcador permanente", "Marcatextos", "Lapicero", "Corrector líquido", "Goma de borrar",
          "Sacapuntas", "Plumón para pizarrón", "Crayones"},
         {"punto fino", "punto mediano", "tinta azul", "tinta negra", "tinta roja", "color verde", "de madera",
          "triangular", "escolar", "de colores"},
         {"1 pieza", "paquete 3", "paquete 6", "paquete 10", "paquete 12", "caja 24", "0.5 mm", "0.7 mm"}},
        {QStringLiteral("Limpieza"), QStringLiteral("Hogar"), QStringLiteral("LIM"), QStringLiteral("PIEZA"), 16,
         {"Detergente en polvo", "Jabón de barra", "Cloro", "Limpiador multiusos", "Suavizante de telas",
          "Lavatrastes líquido", "Fibra para trastes", "Escoba", "Trapeador", "Bolsa para basura"},
         {"aroma lavanda", "aroma limón", "aroma floral", "original", "ultra", "biodegradable", "antibacterial",
          "para ropa de color", "uso rudo", "extra fuerte"},
         {"500 ml", "750 ml", "1 L", "2 L", "5 L", "500 g", "1 kg", "2 kg"}},
        {QStringLiteral("Cocina"), QStringLiteral("Hogar"), QStringLiteral("COC"), QStringLiteral("PIEZA"), 16,
         {"Sartén", "Olla", "Cacerola", "Cuchillo", "Tabla para picar", "Juego de cubiertos", "Vaso", "Taza", "Plato hondo",
          "Charola para horno"},
         {"antiadherente", "de acero inoxidable", "de peltre", "de vidrio", "de cerámica", "de aluminio", "de bambú",
          "de plástico", "con tapa", "de barro"},
         {"16 cm", "20 cm", "24 cm", "28 cm", "1 L", "2 L", "4 L", "6 piezas"}},
        {QStringLiteral("Varios"), QString(), QStringLiteral("VAR"), QStringLiteral("PIEZA"), 16,
         {"Pila alcalina", "Encendedor", "Veladora", "Paraguas", "Llavero", "Candado", "Cinta adhesiva",
          "Pegamento instantáneo", "Linterna", "Bolsa de regalo"},
         {"estándar", "de bolsillo", "recargable", "multiusos", "de latón", "de plástico", "resistente al agua",
          "de larga duración", "con gancho", "de emergencia"},
         {"AA", "AAA", "C", "D", "9 V", "mod. 100", "mod. 200", "mod. 300"}},
    };
    return l;
}

// Thirty given names, and thirty surnames below, matching the MOD 30 used in insertarClientes.
const QStringList kNombres = {
    "José Luis", "María Guadalupe", "Juan Carlos", "Ana María", "Francisco", "Verónica", "Miguel Ángel", "Patricia",
    "Jorge", "Alejandra", "Roberto", "Gabriela", "Fernando", "Leticia", "Ricardo", "Claudia", "Arturo", "Adriana",
    "Eduardo", "Rosa María", "Javier", "Mónica", "Sergio", "Elizabeth", "Raúl", "Silvia", "Héctor", "Laura",
    "Manuel", "Norma"};
const QStringList kApellidos = {
    "Hernández", "García", "Martínez", "López", "González", "Pérez", "Rodríguez", "Sánchez", "Ramírez", "Cruz",
    "Flores", "Gómez", "Morales", "Vázquez", "Reyes", "Jiménez", "Torres", "Díaz", "Gutiérrez", "Ruiz",
    "Mendoza", "Aguilar", "Ortiz", "Moreno", "Castillo", "Romero", "Álvarez", "Méndez", "Chávez", "Rivera"};
// Seven business words, indexed MOD 7; words 5 and 6 are the ones that get the company suffix.
const QStringList kNegocios = {
    "Abarrotes", "Ferretería", "Papelería", "Tlapalería", "Miscelánea", "Comercializadora", "Distribuidora"};

// One free field definition; tipo is written as a one-letter text, and longitud and escala as
// numbers, 0 where a type has none, as for the date.
struct Atributo {
    const char *nombre;
    const char *columna;
    char tipo;   // C text, N number, F date
    int longitud;
    int escala;
};

// Of these columns, insertarClientes fills all but CORREO_ALTERNO, REFERENCIA and OBSERVACIONES in
// LIBRES_CLIENTES.
const Atributo kAtributosClientes[] = {
    {"Giro", "GIRO", 'C', 50, 0},
    {"Zona", "ZONA", 'C', 30, 0},
    {"Vendedor", "VENDEDOR", 'C', 50, 0},
    {"Fecha de nacimiento", "FECHA_NACIMIENTO", 'F', 0, 0},
    {"Correo alterno", "CORREO_ALTERNO", 'C', 100, 0},
    {"Teléfono celular", "TELEFONO_CELULAR", 'C', 20, 0},
    {"Número de socio", "NUMERO_SOCIO", 'C', 15, 0},
    {"Referencia", "REFERENCIA", 'C', 100, 0},
    {"Medio de contacto", "MEDIO_CONTACTO", 'C', 20, 0},
    {"Puntos anteriores", "PUNTOS_ANTERIORES", 'N', 15, 2},
    {"Observaciones", "OBSERVACIONES", 'C', 200, 0},
};

// Only the definitions go in; the seeded articles get no values for these columns here.
const Atributo kAtributosArticulos[] = {
    {"Marca", "MARCA", 'C', 30, 0},
    {"Modelo", "MODELO", 'C', 30, 0},
    {"Color", "COLOR", 'C', 20, 0},
    {"Material", "MATERIAL", 'C', 30, 0},
    {"Peso (kg)", "PESO_KG", 'N', 15, 3},
    {"Garantía (meses)", "GARANTIA_MESES", 'N', 9, 0},
    {"País de origen", "PAIS_ORIGEN", 'C', 30, 0},
    {"Proveedor habitual", "PROVEEDOR_HABITUAL", 'C', 50, 0},
    {"Ubicación en almacén", "UBICACION_ALMACEN", 'C', 20, 0},
    {"Temporada", "TEMPORADA", 'C', 20, 0},
    {"Clave SAT", "CLAVE_SAT", 'C', 10, 0},
    {"Notas de venta", "NOTAS_VENTA", 'C', 200, 0},
};

// POSICION counts from 1 in array order, so reordering an array renumbers its fields; the display
// name is read as UTF-8 for its accents, the column as Latin-1, and ATRIBUTO_ID goes in as -1 as
// in every insert here.
template <size_t N>
void insertarAtributos(db::Conexion &c, const QString &objeto, const Atributo (&lista)[N])
{
    int posicion = 0;
    for (const Atributo &a : lista) {
        ++posicion;
        c.ejecutar(QStringLiteral("INSERT INTO ATRIBUTOS (ATRIBUTO_ID, NOMBRE, NOMBRE_COLUMNA, CLAVE_OBJETO, POSICION, "
                                  "TIPO, LONGITUD, ESCALA) VALUES (-1, %1, %2, %3, %4, %5, %6, %7)")
                       .arg(db::TextoSql(QString::fromUtf8(a.nombre)), db::TextoSql(QString::fromLatin1(a.columna)),
                            db::TextoSql(objeto))
                       .arg(posicion)
                       .arg(db::TextoSql(QString(QLatin1Char(a.tipo))))
                       .arg(a.longitud)
                       .arg(a.escala));
    }
}

void insertarArticulos(db::Conexion &c, const Linea &l, int indiceLinea, int lineaId, int cantidad)
{
    // A zero share happens when there are fewer articles than lines.
    if (cantidad <= 0)
        return;
    // Keys are zero-padded to five digits or to the count's own width: 40 articles give HER-00001
    // to HER-00040, and 123456 articles give six digits.
    const int ancho = std::max(5, static_cast<int>(QString::number(cantidad).size()));
    // Each index mixes into every word so that small samples vary; the map from
    // K (below the capacity) to the four words stays one to one.
    const int capacidad = 10 * 10 * 12 * 8;
    // capacidad is 9600; from K = 9600 the names repeat with the suffix K / 9600 + 1, so K = 9600
    // ends in " (2)". Traced for the first line: K = 0 takes words 0, 0, 0, 0 ("Martillo de acero
    // Halcón 6 pulg"); K = 1 takes 1, 3, 7, 5 ("Desarmador de precisión Roble 16 pulg"). The
    // result must fit NOMBRE VARCHAR(100) in the block.
    const QString nombre = decode(QStringLiteral("MOD(K, 10)"), l.sustantivos) + QStringLiteral(" || ' ' || ")
        + decode(QStringLiteral("MOD(K / 10 + 3 * K, 10)"), l.detalles) + QStringLiteral(" || ' ' || ")
        + decode(QStringLiteral("MOD(K / 100 + 7 * K, 12)"), kMarcas) + QStringLiteral(" || ' ' || ")
        + decode(QStringLiteral("MOD(K / 1200 + 5 * K, 8)"), l.medidas)
        + QStringLiteral(" || IIF(K >= %1, ' (' || (K / %1 + 1) || ')', '')").arg(capacidad);

    // Patterns: a few articles inactive, without a line, without any key, or
    // with a bar code only (offset by line, so that small samples have some);
    // every third has a bar code, every seventh a supplier key.
    const QString sql = QStringLiteral(
        "EXECUTE BLOCK AS\n"
        "DECLARE K INTEGER = 0;\n"
        "DECLARE ID INTEGER;\n"
        "DECLARE SIN_CLAVES INTEGER;\n"
        "DECLARE NOMBRE VARCHAR(100);\n"
        "BEGIN\n"
        "  WHILE (K < %1) DO\n"
        "  BEGIN\n"
        "    ID = GEN_ID(ID_CATALOGOS, 1);\n"
        "    SIN_CLAVES = IIF(MOD(K + 7 * %8, 97) = 16, 1, 0);\n"
        "    NOMBRE = %2;\n"
        "    INSERT INTO ARTICULOS (ARTICULO_ID, NOMBRE, LINEA_ARTICULO_ID, ESTATUS, UNIDAD_VENTA, UNIDAD_COMPRA, PCTJE_IMPUESTO)\n"
        "    VALUES (:ID, :NOMBRE, IIF(MOD(:K + 3 * %8, 29) = 9, NULL, %3), IIF(MOD(:K, 17) = 5, 'B', 'A'), %4, %4, %5);\n"
        "    IF (SIN_CLAVES = 0 AND MOD(K + 5 * %8, 53) <> 9) THEN\n"
        "      INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, ROL_CLAVE_ART_ID)\n"
        "      VALUES (GEN_ID(ID_CATALOGOS, 1), '%6-' || LPAD(:K + 1, %7, '0'), :ID, 17);\n"
        "    IF (SIN_CLAVES = 0 AND (MOD(K, 3) = 0 OR MOD(K + 5 * %8, 53) = 9)) THEN\n"
        "      INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, ROL_CLAVE_ART_ID)\n"
        "      VALUES (GEN_ID(ID_CATALOGOS, 1), '750' || LPAD(%8, 2, '0') || LPAD(:K + 1, 8, '0'), :ID, 18);\n"
        "    IF (SIN_CLAVES = 0 AND MOD(K, 7) = 0) THEN\n"
        "      INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, ROL_CLAVE_ART_ID)\n"
        "      VALUES (GEN_ID(ID_CATALOGOS, 1), 'PR' || '%6' || LPAD(:K + 1, %7, '0'), :ID, 19);\n"
        "    K = K + 1;\n"
        "  END\n"
        "END")
                            .arg(cantidad)
                            .arg(nombre)
                            .arg(lineaId)
                            .arg(db::TextoSql(l.unidad))
                            .arg(Numero(l.iva, 2))
                            .arg(l.prefijo)
                            .arg(ancho)
                            .arg(indiceLinea);
    c.ejecutar(sql);
}

// tipos needs at least five ids, in the order CargarDatosEjemplo inserts them: [1] and [2] are the
// types given to businesses and the ones whose customers get a 15000 credit limit.
void insertarClientes(db::Conexion &c, int cantidad, const QVector<int> &tipos, int monedaId)
{
    if (cantidad <= 0)
        return;
    // K = 0 gives "José Luis Hernández López" (words 0, 0 and 3); the three indices stay one to
    // one below 27000, after which a number is added, so K = 27000 ends in " 2".
    const QString persona = decode(QStringLiteral("MOD(K, 30)"), kNombres) + QStringLiteral(" || ' ' || ")
        + decode(QStringLiteral("MOD(K / 30 + 7 * K, 30)"), kApellidos) + QStringLiteral(" || ' ' || ")
        + decode(QStringLiteral("MOD(K / 900 + 11 * K + 3, 30)"), kApellidos)
        + QStringLiteral(" || IIF(K >= 27000, ' ' || (K / 27000 + 1), '')");
    // Every ninth customer is a business; business J = K / 9 gets a prefix and
    // two surnames, one to one for J below 7 * 30 * 30.
    const QString negocio = decode(QStringLiteral("MOD(K / 9, 7)"), kNegocios) + QStringLiteral(" || ' ' || ")
        + decode(QStringLiteral("MOD(K / 63 + 11 * MOD(K / 9, 7), 30)"), kApellidos) + QStringLiteral(" || ' ' || ")
        + decode(QStringLiteral("MOD(K / 1890 + 7 * MOD(K / 9, 7) + 13 * (K / 63), 30)"), kApellidos)
        + QStringLiteral(" || IIF(K / 9 >= 6300, ' ' || (K / 56700 + 1), '')")
        + QStringLiteral(" || IIF(MOD(K / 9, 7) >= 5, ' S.A. de C.V.', '')");
    // Five-way spread of person types: MOD(K, 5) from 0 to 3 picks tipos[0] to tipos[3], and 4
    // falls to the DECODE default, tipos[4].
    const QString tipo = QStringLiteral("DECODE(MOD(K, 5), 0, %1, 1, %2, 2, %3, 3, %4, %5)")
                             .arg(tipos[0])
                             .arg(tipos[1])
                             .arg(tipos[2])
                             .arg(tipos[3])
                             .arg(tipos[4]);
    // Every ninth customer, MOD(K, 9) = 4, is a business, alternating between tipos[1] and
    // tipos[2]: K = 4 gives "Abarrotes Hernández Hernández", K = 13 "Ferretería Gómez Sánchez",
    // and business words 5 and 6 add " S.A. de C.V.". MOD(K, 31) = 17 marks a customer inactive (K
    // = 17), every customer of those two types, person or business, gets 15000 of credit, and the
    // LIBRES_CLIENTES row shares the customer id, with birth dates up to 15000 days after
    // 1960-01-01.
    const QString sql = QStringLiteral(
        "EXECUTE BLOCK AS\n"
        "DECLARE K INTEGER = 0;\n"
        "DECLARE ID INTEGER;\n"
        "DECLARE TIPO INTEGER;\n"
        "DECLARE NOMBRE VARCHAR(100);\n"
        "BEGIN\n"
        "  WHILE (K < %1) DO\n"
        "  BEGIN\n"
        "    ID = GEN_ID(ID_CATALOGOS, 1);\n"
        "    IF (MOD(K, 9) = 4) THEN\n"
        "    BEGIN\n"
        "      NOMBRE = %2;\n"
        "      TIPO = IIF(MOD(K / 9, 2) = 0, %3, %4);\n"
        "    END\n"
        "    ELSE\n"
        "    BEGIN\n"
        "      NOMBRE = %5;\n"
        "      TIPO = %6;\n"
        "    END\n"
        "    INSERT INTO CLIENTES (CLIENTE_ID, NOMBRE, ESTATUS, TIPO_CLIENTE_ID, MONEDA_ID, LIMITE_CREDITO, EMAIL, TELEFONO1)\n"
        "    VALUES (:ID, :NOMBRE, IIF(MOD(:K, 31) = 17, 'B', 'A'), :TIPO, %7,\n"
        "            IIF(:TIPO IN (%3, %4), 15000, 0), 'cliente' || :ID || '@correo.com.mx',\n"
        "            '33' || LPAD(MOD(:K * 7919 + 1234567, 100000000), 8, '0'));\n"
        "    INSERT INTO LIBRES_CLIENTES (CLIENTE_ID, GIRO, ZONA, VENDEDOR, FECHA_NACIMIENTO, TELEFONO_CELULAR,\n"
        "                                 NUMERO_SOCIO, MEDIO_CONTACTO, PUNTOS_ANTERIORES)\n"
        "    VALUES (:ID, %8, %9, %10, DATEADD(MOD(:K * 37, 15000) DAY TO DATE '1960-01-01'),\n"
        "            '55' || LPAD(MOD(:K * 104729 + 7654321, 100000000), 8, '0'), 'S-' || LPAD(:K + 1, 6, '0'),\n"
        "            %11, MOD(:K * 13, 500));\n"
        "    K = K + 1;\n"
        "  END\n"
        "END")
                            .arg(cantidad)
                            .arg(negocio)
                            .arg(tipos[1])
                            .arg(tipos[2])
                            .arg(persona)
                            .arg(tipo)
                            .arg(monedaId)
                            .arg(decode(QStringLiteral("MOD(:K, 6)"),
                                        {"Particular", "Abarrotes", "Construcción", "Restaurante", "Oficina", "Escuela"}))
                            .arg(decode(QStringLiteral("MOD(:K, 5)"), {"Centro", "Norte", "Sur", "Oriente", "Poniente"}))
                            .arg(decode(QStringLiteral("MOD(:K, 4)"),
                                        {"Luis Ortega", "Karla Medina", "Óscar Fuentes", "Diana Salas"}))
                            .arg(decode(QStringLiteral("MOD(:K, 4)"), {"Teléfono", "Correo", "WhatsApp", "Visita"}));
    c.ejecutar(sql);
}

} // namespace

// Values live under a parent entry PreferenciasEmpresa at PADRE_ID 0, created on first use and
// then queried again to get the id it was given. UPDATE OR INSERT MATCHING (PADRE_ID, NOMBRE)
// keeps one entry per name: an existing one keeps its ELEMENTO_ID through the COALESCE and takes
// the new value, and a new one goes in with -1. So CLIENTE_EVENTUAL_PV_ID, set to NULL by
// CargarDatosBase, is later replaced in place by CargarDatosEjemplo.
void FijarRegistro(db::Conexion &c, const QString &nombre, const QString &valor)
{
    db::Recordset rs;
    c.consultar(QStringLiteral("SELECT ELEMENTO_ID FROM REGISTRY WHERE PADRE_ID = 0 AND NOMBRE = 'PreferenciasEmpresa'"), rs);
    if (rs.eof()) {
        c.ejecutar(QStringLiteral("INSERT INTO REGISTRY (ELEMENTO_ID, NOMBRE, TIPO, PADRE_ID) "
                                  "VALUES (-1, 'PreferenciasEmpresa', 'N', 0)"));
        c.consultar(QStringLiteral("SELECT ELEMENTO_ID FROM REGISTRY WHERE PADRE_ID = 0 AND NOMBRE = 'PreferenciasEmpresa'"), rs);
    }
    const qint64 padre = rs.campo(0).aEntero();
    c.ejecutar(QStringLiteral("UPDATE OR INSERT INTO REGISTRY (ELEMENTO_ID, NOMBRE, TIPO, PADRE_ID, VALOR) "
                              "VALUES (COALESCE((SELECT ELEMENTO_ID FROM REGISTRY WHERE PADRE_ID = %1 AND NOMBRE = %2), -1), "
                              "%2, 'V', %1, %3) MATCHING (PADRE_ID, NOMBRE)")
                   .arg(padre)
                   .arg(db::TextoSql(nombre), valorONulo(valor)));
}

// The fixed role ids 17, 18 and 19 are the ones insertarArticulos writes into CLAVES_ARTICULOS;
// the registry flags go in as S or N, metodoCosteo as given (empty becoming NULL), and the casual
// customer as NULL until CargarDatosEjemplo sets it.
void CargarDatosBase(db::Conexion &c, const Opciones &o)
{
    c.ejecutar(QStringLiteral("INSERT INTO ROLES_CLAVES_ARTICULOS (ROL_CLAVE_ART_ID, NOMBRE, ES_PPAL) VALUES (17, 'Clave principal', 'S')"));
    c.ejecutar(QStringLiteral("INSERT INTO ROLES_CLAVES_ARTICULOS (ROL_CLAVE_ART_ID, NOMBRE, ES_PPAL) VALUES (18, 'Código de barras', 'N')"));
    c.ejecutar(QStringLiteral("INSERT INTO ROLES_CLAVES_ARTICULOS (ROL_CLAVE_ART_ID, NOMBRE, ES_PPAL) VALUES (19, 'Clave del proveedor', 'N')"));

    FijarRegistro(c, QStringLiteral("INTEG_IN_PV"), o.integrarInventario ? QStringLiteral("S") : QStringLiteral("N"));
    FijarRegistro(c, QStringLiteral("METODO_COSTEO"), o.metodoCosteo);
    FijarRegistro(c, QStringLiteral("INTEG_CC_PV"), o.integrarCxC ? QStringLiteral("S") : QStringLiteral("N"));
    FijarRegistro(c, QStringLiteral("CLIENTE_EVENTUAL_PV_ID"), QString());

    insertarAtributos(c, QStringLiteral("CLIENTES"), kAtributosClientes);
    insertarAtributos(c, QStringLiteral("ARTICULOS"), kAtributosArticulos);
}

// Order matters: currencies precede payment forms and customers, types precede customers, groups
// precede lines, and lines precede articles. Rows go in with id -1 and each id needed later is
// read back by name with idDe, so every name used that way is distinct.
void CargarDatosEjemplo(db::Conexion &c, const Opciones &o)
{
    struct Moneda { const char *nombre, *simbolo, *clave; bool predet; };
    const Moneda monedas[] = {{"Peso mexicano", "$", "MXN", true},
                              {"Dólar estadounidense", "US$", "USD", false},
                              {"Euro", "€", "EUR", false}};
    // %4 fills both ES_PREDET and ES_MONEDA_LOCAL, so the peso alone is both default and local.
    for (const Moneda &m : monedas)
        c.ejecutar(QStringLiteral("INSERT INTO MONEDAS (MONEDA_ID, NOMBRE, SIMBOLO, CLAVE_FISCAL, ES_PREDET, ES_MONEDA_LOCAL) "
                                  "VALUES (-1, %1, %2, %3, %4, %4)")
                       .arg(db::TextoSql(QString::fromUtf8(m.nombre)), db::TextoSql(QString::fromUtf8(m.simbolo)),
                            db::TextoSql(QString::fromLatin1(m.clave)), m.predet ? QStringLiteral("'S'") : QStringLiteral("'N'")));
    const int peso = idDe(c, QStringLiteral("MONEDAS"), QStringLiteral("MONEDA_ID"), QStringLiteral("Peso mexicano"));
    // Both ids are read back by name before the payment forms and customers need them.
    const int dolar = idDe(c, QStringLiteral("MONEDAS"), QStringLiteral("MONEDA_ID"), QStringLiteral("Dólar estadounidense"));

    struct Forma { const char *nombre; char tipo; bool dolares; };
    const Forma formas[] = {{"Efectivo", 'E', false},          {"Tarjeta de crédito", 'T', false},
                            {"Tarjeta de débito", 'T', false}, {"Cheque", 'C', false},
                            {"Crédito", 'R', false},           {"Vales de despensa", 'O', false},
                            {"Transferencia electrónica", 'O', false}, {"Dólares en efectivo", 'E', true}};
    // Only cash in pesos is default: "Dólares en efectivo" shares type E but takes the dollar id
    // and 'N'. The type letter is pasted inside quotes as it stands.
    for (const Forma &f : formas)
        c.ejecutar(QStringLiteral("INSERT INTO FORMAS_COBRO (FORMA_COBRO_ID, NOMBRE, MONEDA_ID, TIPO, ES_PREDET) "
                                  "VALUES (-1, %1, %2, '%3', %4)")
                       .arg(db::TextoSql(QString::fromUtf8(f.nombre)))
                       .arg(f.dolares ? dolar : peso)
                       .arg(QLatin1Char(f.tipo))
                       .arg(f.tipo == 'E' && !f.dolares ? QStringLiteral("'S'") : QStringLiteral("'N'")));

    const QStringList tiposClientes = {QStringLiteral("Mostrador"), QStringLiteral("Mayoreo"),
                                       QStringLiteral("Distribuidores"), QStringLiteral("Empleados"),
                                       QStringLiteral("Clientes frecuentes")};
    QVector<int> tipos;
    // tipos keeps the insert order, Mostrador first; Mostrador is the default because tipos is
    // still empty at its insert, and insertarClientes relies on the indices 0 to 4.
    for (const QString &t : tiposClientes) {
        c.ejecutar(QStringLiteral("INSERT INTO TIPOS_CLIENTES (TIPO_CLIENTE_ID, NOMBRE, ES_PREDET) VALUES (-1, %1, %2)")
                       .arg(db::TextoSql(t), tipos.isEmpty() ? QStringLiteral("'S'") : QStringLiteral("'N'")));
        tipos << idDe(c, QStringLiteral("TIPOS_CLIENTES"), QStringLiteral("TIPO_CLIENTE_ID"), t);
    }

    // The casual customer, with the first type, pesos and a fixed RFC_CURP; its id is read back
    // and stored as CLIENTE_EVENTUAL_PV_ID, and its free-field row gets Mostrador and Centro.
    c.ejecutar(QStringLiteral("INSERT INTO CLIENTES (CLIENTE_ID, NOMBRE, TIPO_CLIENTE_ID, MONEDA_ID, RFC_CURP) "
                              "VALUES (-1, 'Público en general', %1, %2, 'XAXX010101000')")
                   .arg(tipos[0])
                   .arg(peso));
    const int eventual = idDe(c, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTE_ID"), QStringLiteral("Público en general"));
    c.ejecutar(QStringLiteral("INSERT INTO LIBRES_CLIENTES (CLIENTE_ID, GIRO, ZONA) VALUES (%1, 'Mostrador', 'Centro')")
                   .arg(eventual));
    FijarRegistro(c, QStringLiteral("CLIENTE_EVENTUAL_PV_ID"), QString::number(eventual));

    // Temporada has no line in lineas(), so it stays an empty group.
    for (const QString &g : {QStringLiteral("Ferretería"), QStringLiteral("Abarrotes"), QStringLiteral("Papelería"),
                             QStringLiteral("Hogar"), QStringLiteral("Temporada")})
        c.ejecutar(QStringLiteral("INSERT INTO GRUPOS_LINEAS (GRUPO_LINEA_ID, NOMBRE) VALUES (-1, %1)").arg(db::TextoSql(g)));

    QVector<int> idsLineas;
    // A line with no group gets NULL and ES_PREDET 'S'; in lineas() that is only Varios.
    for (const Linea &l : lineas()) {
        const QString grupo = l.grupo.isEmpty()
            ? QStringLiteral("NULL")
            : QString::number(idDe(c, QStringLiteral("GRUPOS_LINEAS"), QStringLiteral("GRUPO_LINEA_ID"), l.grupo));
        c.ejecutar(QStringLiteral("INSERT INTO LINEAS_ARTICULOS (LINEA_ARTICULO_ID, NOMBRE, GRUPO_LINEA_ID, ES_PREDET) "
                                  "VALUES (-1, %1, %2, %3)")
                       .arg(db::TextoSql(l.nombre), grupo, l.grupo.isEmpty() ? QStringLiteral("'S'") : QStringLiteral("'N'")));
        // Each line's id is kept in lineas() order, for the article loop below.
        idsLineas << idDe(c, QStringLiteral("LINEAS_ARTICULOS"), QStringLiteral("LINEA_ARTICULO_ID"), l.nombre);
    }

    // Articles spread over the lines in turn: article i goes to line i mod L.
    const int nLineas = static_cast<int>(lineas().size());
    for (int i = 0; i < nLineas; ++i) {
        const int cantidad = o.articulos / nLineas + (i < o.articulos % nLineas ? 1 : 0);
        // The line index is passed 1-based: the eleventh line offsets its patterns by 11 and puts
        // "11" in its bar codes.
        insertarArticulos(c, lineas().at(i), i + 1, idsLineas.at(i), cantidad);
    }

    // Customers come after types and currency, since their SQL carries those ids; nothing is
    // inserted for o.clientes of 0 or less.
    insertarClientes(c, o.clientes, tipos, peso);

    // Three fixed assets with literal dates and costs, independent of the options.
    c.ejecutar(QStringLiteral("INSERT INTO ACTIVOS_FIJOS (ACTIVO_FIJO_ID, CLAVE, NOMBRE, FECHA_ADQUISICION, COSTO) "
                              "VALUES (-1, 'AF-001', 'Terminal punto de venta', DATE '2021-03-15', 18500)"));
    c.ejecutar(QStringLiteral("INSERT INTO ACTIVOS_FIJOS (ACTIVO_FIJO_ID, CLAVE, NOMBRE, FECHA_ADQUISICION, COSTO) "
                              "VALUES (-1, 'AF-002', 'Camioneta de reparto', DATE '2019-08-01', 389000)"));
    c.ejecutar(QStringLiteral("INSERT INTO ACTIVOS_FIJOS (ACTIVO_FIJO_ID, CLAVE, NOMBRE, FECHA_ADQUISICION, COSTO) "
                              "VALUES (-1, 'AF-003', 'Anaquel metálico', DATE '2022-01-10', 4200)"));
}

} // namespace sx::erpsim::detalle
