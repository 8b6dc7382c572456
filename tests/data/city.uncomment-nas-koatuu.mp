; A small map of an invented town, for trying mpremark
[IMG ID]
ID=12345678
Name=Sample town
CodePage=1251
Levels=2
Level0=24
Level1=21
[END-IMG ID]
; the town cafe
[POI]
Nas=1200
KOATUU=3210100000
Type=0x2a00
Label=Кафе «Ромашка»
Data0=(50.4501,30.5234)
[END]
[POI]
Nas=800
Type=0x2f06
Label=Аптека
Data0=(50.4512,30.5301)
[END]
[POLYLINE]
Type=0x6
Label=вул. Шевченка
Nas=1200
Data0=(50.4501,30.5234),(50.4512,30.5301),(50.4520,30.5350)
[END]
[POLYGON]
Type=0x4e
Label=Парк
KOATUU=3210100000
Data0=(50.4490,30.5200),(50.4495,30.5260),(50.4470,30.5250)
[END]
