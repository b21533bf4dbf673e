SELECT "first line

;third line";

