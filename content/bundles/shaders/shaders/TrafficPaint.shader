{"format": 1, "model": "lit", "mainColor": "_Color", "smoothness": "_Glossiness"}
