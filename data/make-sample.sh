#!/bin/sh
# Rebuilds the sample project data/sample/valmora.pjk and its layers: a small
# made-up valley (10 x 10 km, metres) with polygons, lines and points that
# carry attributes, a relief image with its elevation grid and a dBase table
# describing the grid's values, one layer per renderer kind, labels, a scale
# range and a documentation file beside one layer.
#
# Needs GDAL's ogr2ogr and the tervex tool (TERVEX=path, else found in the
# usual build folders or on PATH). Run from anywhere: sh data/make-sample.sh
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out="$here/sample"
root=$(dirname "$here")

if [ -z "${TERVEX:-}" ]; then
  for candidate in "$root"/build*/tools/tervex/tervex; do
    if [ -x "$candidate" ]; then TERVEX=$candidate; break; fi
  done
fi
TERVEX=${TERVEX:-tervex}
command -v ogr2ogr >/dev/null || { echo "ogr2ogr (GDAL) is needed" >&2; exit 1; }
command -v iconv >/dev/null || { echo "iconv is needed" >&2; exit 1; }
command -v "$TERVEX" >/dev/null || { echo "the tervex tool is needed (set TERVEX)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out/dades"

# --- Vector layers, written as GeoJSON and turned into shapefiles ------------
cat > "$work/municipis.geojson" <<'EOF'
{"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"NOM":"Vallfosca","TIPUS":"Rural","POBLACIO":820,"AREA_HA":2500},
 "geometry":{"type":"Polygon","coordinates":[[[400000,4605000],[405000,4605000],[405000,4610000],[400000,4610000],[400000,4605000]]]}},
{"type":"Feature","properties":{"NOM":"Sant Orís","TIPUS":"Urbà","POBLACIO":12450,"AREA_HA":2500},
 "geometry":{"type":"Polygon","coordinates":[[[405000,4605000],[410000,4605000],[410000,4610000],[405000,4610000],[405000,4605000]]]}},
{"type":"Feature","properties":{"NOM":"Les Feixes","TIPUS":"Rural","POBLACIO":1310,"AREA_HA":2500},
 "geometry":{"type":"Polygon","coordinates":[[[400000,4600000],[405000,4600000],[405000,4605000],[400000,4605000],[400000,4600000]]]}},
{"type":"Feature","properties":{"NOM":"Prat del Riu","TIPUS":"Industrial","POBLACIO":4700,"AREA_HA":2500},
 "geometry":{"type":"Polygon","coordinates":[[[405000,4600000],[410000,4600000],[410000,4605000],[405000,4605000],[405000,4600000]]]}}
]}
EOF
cat > "$work/rius.geojson" <<'EOF'
{"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"NOM":"Riu Major","CLASSE":1,"LONG_M":11800},
 "geometry":{"type":"LineString","coordinates":[[400500,4609500],[403000,4606500],[405500,4604800],[408000,4602500],[409800,4600200]]}},
{"type":"Feature","properties":{"NOM":"Torrent Fosc","CLASSE":2,"LONG_M":4300},
 "geometry":{"type":"LineString","coordinates":[[401000,4601000],[402500,4603500],[403000,4606500]]}},
{"type":"Feature","properties":{"NOM":"Rec de les Hortes","CLASSE":3,"LONG_M":2600},
 "geometry":{"type":"LineString","coordinates":[[409500,4608000],[407500,4606500],[405500,4604800]]}}
]}
EOF
cat > "$work/carreteres.geojson" <<'EOF'
{"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"CODI":"C-14","TIPUS":"Comarcal"},
 "geometry":{"type":"LineString","coordinates":[[400000,4603000],[404000,4604200],[406500,4605600],[410000,4607000]]}},
{"type":"Feature","properties":{"CODI":"LV-51","TIPUS":"Local"},
 "geometry":{"type":"LineString","coordinates":[[402600,4600000],[402800,4603900],[403200,4610000]]}}
]}
EOF
cat > "$work/pobles.geojson" <<'EOF'
{"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"NOM":"Vallfosca","HABITANTS":640,"WEB":"https://example.org/vallfosca"},
 "geometry":{"type":"Point","coordinates":[402200,4607600]}},
{"type":"Feature","properties":{"NOM":"Sant Orís","HABITANTS":11800,"WEB":"https://example.org/sant-oris"},
 "geometry":{"type":"Point","coordinates":[406800,4606100]}},
{"type":"Feature","properties":{"NOM":"Les Feixes","HABITANTS":1150,"WEB":"https://example.org/les-feixes"},
 "geometry":{"type":"Point","coordinates":[402900,4602600]}},
{"type":"Feature","properties":{"NOM":"Prat del Riu","HABITANTS":4300,"WEB":"https://example.org/prat-del-riu"},
 "geometry":{"type":"Point","coordinates":[407900,4602700]}},
{"type":"Feature","properties":{"NOM":"Cal Ros","HABITANTS":85,"WEB":""},
 "geometry":{"type":"Point","coordinates":[409100,4609000]}}
]}
EOF
for layer in municipis rius carreteres pobles; do
  ogr2ogr -f "ESRI Shapefile" -a_srs EPSG:25831 -lco ENCODING=UTF-8 \
    "$out/dades/$layer.shp" "$work/$layer.geojson"
done

# --- Elevation grid, relief image and the table describing its values -------
awk 'BEGIN {
  n = 40; size = 250;
  print "ncols " n; print "nrows " n;
  print "xllcorner 400000"; print "yllcorner 4600000";
  print "cellsize " size; print "NODATA_value -9999";
  for (r = 0; r < n; r++) {
    line = "";
    for (c = 0; c < n; c++) {
      x = c - 12; y = r - 10; d = (c - r) * (c - r);
      h = 420 + 900 * exp(-(x * x + y * y) / 180) - 120 * exp(-d / 30);
      line = line (c ? " " : "") int(h);
    }
    print line;
  }
}' > "$work/relleu.asc"
"$TERVEX" import-ascii "$work/relleu.asc" "$out/dades/relleu.dat"
"$TERVEX" relief "$out/dades/relleu.dat" "$out/dades/relleu.bmp"
cat > "$work/relleu.csv" <<'EOF'
VALOR,DESCRIPCIO
300,Fons de vall
600,Vessant
900,Carena
1200,Cim
EOF
ogr2ogr -f "ESRI Shapefile" "$work/taula" "$work/relleu.csv"
cp "$work/taula/relleu.dbf" "$out/dades/relleu.dbf"

# Initialisation files are written as the Windows program reads them:
# Windows-1252 text with CR LF line ends.
windows_text() {
  iconv -f UTF-8 -t WINDOWS-1252 | sed 's/$/\r/'
}

# --- Documentation file: the towns look the same in any project -------------
windows_text > "$out/dades/pobles.djk" <<'EOF'
[DATA]
Nom=Pobles
Visible=1
Render=2
Consultable=1
MaxScale=-1
MinScale=-1
Expanded=1
HotField=WEB
Tipus=21
Symbol0="Pobles",0,0,255,7,1,0,
Camp=HABITANTS
Grups=3
ColorInici=65535
ColorFi=255
TamanyInici=5
TamanyFi=12
Symbol1="Menys de 1.000",0,0,65535,5,1,0,
Symbol2="De 1.000 a 6.000",0,0,33023,8,1,0,
Symbol3="Més de 6.000",0,0,255,12,1,0,
Labeled=1
LblDynamic=1
LblField=NOM
LblDrawBack=1
LblPosition=0
LblMargin=8
TextSymbol0=0,0,Arial,1,0,9,0,0,0,0,0,0
Linked=0
#NOM=+Nom
#HABITANTS=+Habitants
#WEB=-Pàgina web
EOF

# --- The project ------------------------------------------------------------
windows_text > "$out/valmora.pjk" <<'EOF'
[Projecte]
Tipus=PJK11
NumCapes=6
Nom=Vall de Valmora
Tag=mostra
XMin=399500
XMax=410500
YMin=4599500
YMax=4610500
TOC=1
QView=
[Capa0]
Arxiu=dades/pobles.shp
Nom=Pobles
Visible=1
Render=2
Consultable=1
MaxScale=-1
MinScale=-1
Expanded=1
HotField=WEB
Tipus=21
Symbol0="Menys de 1.000",0,0,255,7,1,0,
Camp=HABITANTS
Grups=3
ColorInici=65535
ColorFi=255
TamanyInici=5
TamanyFi=12
Symbol1="Menys de 1.000",0,0,65535,5,1,0,
Symbol2="De 1.000 a 6.000",0,0,33023,8,1,0,
Symbol3="Més de 6.000",0,0,255,12,1,0,
Labeled=1
LblDynamic=1
LblField=NOM
LblDrawBack=1
LblPosition=0
LblMargin=8
LblMask=1
LblMaskColor=16777215
TextSymbol0=0,0,Arial,1,0,9,0,0,0,0,0,0
Linked=0
#NOM=+Nom
#HABITANTS=+Habitants
#WEB=-Pàgina web
[Capa1]
Arxiu=dades/carreteres.shp
Nom=Carreteres
Visible=1
Render=0
Consultable=1
MaxScale=150000
MinScale=-1
Expanded=0
Tipus=22
Symbol0="Carreteres",1,0,4210816,2,
Labeled=1
LblDynamic=0
LblField=CODI
LblDuplicates=0
LblDrawBack=1
TextSymbol0=4210816,1,Arial,1,0,9,0,0,0,0,2,0
Linked=0
#CODI=+Codi
#TIPUS=+Tipus
[Capa2]
Arxiu=dades/rius.shp
Nom=Rius
Visible=1
Render=1
Consultable=1
MaxScale=-1
MinScale=-1
Expanded=1
Tipus=22
Symbol0="Riu principal",1,0,16711680,3,
Camp=CLASSE
ValueCount=3
Symbol1="Riu principal",1,0,16744448,3,1
Symbol2="Torrent",1,0,16760960,2,2
Symbol3="Rec",1,2,16760960,1,3
Labeled=0
LblDynamic=1
Linked=0
#NOM=+Nom
#CLASSE=-Classe
#LONG_M=+Longitud (m)
[Capa3]
Arxiu=dades/municipis.shp
Nom=Densitat de població
Visible=0
Render=3
Consultable=0
MaxScale=-1
MinScale=-1
Expanded=0
Tipus=23
Symbol0="Densitat",2,1,0,1,1,8421504,
DDRCamp=POBLACIO
DDRTamany=2
DDRColor=128
DDRDrawBackground=0
DDRFactor=50
Labeled=0
LblDynamic=1
Linked=0
[Capa4]
Arxiu=dades/municipis.shp
Nom=Municipis
Visible=1
Render=1
Consultable=1
MaxScale=-1
MinScale=-1
Expanded=1
Tipus=23
Symbol0="Rural",2,4,3381555,1,1,6710886,
Camp=TIPUS
ValueCount=3
Symbol1="Rural",2,4,3381555,1,1,6710886,Rural
Symbol2="Urbà",2,6,3355647,1,1,6710886,Urbà
Symbol3="Industrial",2,5,10053171,1,1,6710886,Industrial
Labeled=1
LblDynamic=1
LblField=NOM
LblDrawBack=1
LblPosition=1
LblMargin=0
TextSymbol0=4210752,0,Arial,1,1,11,0,0,0,1,1,0
Linked=0
#NOM=+Municipi
#TIPUS=+Tipus
#POBLACIO=+Població
#AREA_HA=+Superfície (ha)
[Capa5]
Arxiu=dades/relleu.bmp
Nom=Relleu
Visible=1
Render=4
Consultable=1
MaxScale=-1
MinScale=-1
Expanded=0
Transparent=0
TransparentColor=16777215
DATFile=relleu.dat
DBFile=relleu.dbf
EOF
echo "sample project written to $out/valmora.pjk"
