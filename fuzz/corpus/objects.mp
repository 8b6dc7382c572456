[IMG ID]
Name=Edge town
CodePage=1251
[END-IMG ID]
; cafe
[POI]
Label=Cafe
Nas=1200
City=Y
Nas=1201
[END]

[POLYLINE]
Nas=7
Data0=(1,2),(3,4)
[END]
[POLYGON]
KOATUU=1
Nas=8
[END]
[POI] [END]
Nas=0
[POI]
Label=a
[POLYLINE]
Nas=2
[POI]
Nas=3
[END] Nas=4
[END]
; [POI] Nas=5
[POI]
Type=POI
Label=open object
Nas=6
