; Labels that name the section tags: a line that holds a tag after its
; start is neither a header nor an end line.
[IMG ID]
ID=63240002
Name=Tags in labels
CodePage=1252
Levels=2
Level0=24
Level1=21
[END-IMG ID]

[POI]
Type=0x2d02
Label=Club [END] Bar
EndLevel=1
Data0=(50.1000,30.1000)
[END]

[POLYLINE]
Type=0x06
Label=Road to [POI] Club
EndLevel=1
Data0=(50.1000,30.1000),(50.1040,30.1080),(50.1100,30.1120)
[END]

[POI]
Type=0x2f00
Label=Hall [POLYGON] [END]
EndLevel=1
Data0=(50.1070,30.1020)
[END]

[POLYGON]
Type=0x17
Label=Garden [POLYLINE] [END-RGN80]
EndLevel=1
Data0=(50.1200,30.1200),(50.1200,30.1400),(50.1350,30.1400),(50.1350,30.1200)
[END]

[POI]
Type=0x2a00
Label=Cafe [RGN10]
EndLevel=1
Data0=(50.1120,30.1060)
[END]
