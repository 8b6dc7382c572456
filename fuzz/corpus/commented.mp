; Nas=1
; cafe
[IMG ID]
; Nas=2
[POI]
Label=x
; Nas=3
Nas=4
;Nas=5
;  Nas=6
;; Nas=7
[END] ; note
; Nas=8
[POLYLINE]
; Nas=9
[END]
; old [END]
; Nas=10
[POLYGON]
[END]
; Nas=11
; tail
[POI]
Label=y
; Nas=12
