{"format": 1, "model": "unlit", "mainColor": "_Color"}
