[POI]
Nas=1
[END]
[POI]
Nas=2
[END]
