#version 3.7;
global_settings { assumed_gamma 1.0 ambient_light rgb 1 }
background { rgb 0 }
camera {
  orthographic
  location <0,0,0>
  direction <0,0,1>
  right <2.666667,0,0>
  up <0,2.000000,0>
}
#declare WorldToCamera = transform {
  rotate <-10.000000,0,0>
  rotate <0,30.000000,0>
  translate <0.500000,-0.250000,10.000000>
  scale 2.000000
}
light_source { <-3.000000,3.000000,-3.000000> color rgb 1.000000 parallel point_at <0,0,0> transform { WorldToCamera } }
light_source { <0.000000,0.000000,-2.000000> color rgb <1.100000,0,0> transform { WorldToCamera } }
#declare StockMaterial = material { texture { pigment { rgb 1 } finish { ambient 0.550000 diffuse 0.500000 specular 0.500000 roughness 0.100000 } } }
#declare CutMaterial = material { texture { pigment { rgb <1,0,0> } finish { ambient 0.550000 diffuse 0 specular 0.750000 roughness 0.500000 metallic } } }
mesh {
  triangle { <1,0.5,0>, <1,-0.5,0>, <-1,-0.5,0> }
  material { StockMaterial }
  transform { WorldToCamera }
}
mesh {
  triangle { <0.1,0.33333334,0.1>, <0.25,-0.25,0.1>, <-0.25,-0.25,0.1> }
  material { CutMaterial }
  transform { WorldToCamera }
}
